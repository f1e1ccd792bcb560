// Reflow, paint and coordinate conversion of a page of text labels, five
// to a row; the times should grow linearly with the number of labels. The
// largest page's rows do not fit in the cache, as on a page of megabytes.
#include <benchmark/benchmark.h>

#include <vector>

#include "vekstdui/VekKIVEngine.h"
#include "view/PageView.h"
#include "view/TextLabel.h"
#include "zelcore/ZelBitmapFont.h"
#include "zelcore/ZelCanvas.h"

namespace {
struct Page {
    explicit Page(int64_t labels) {
        engine = VekKIVEngine::Create();
        canvas = ZelCanvas::Create();
        canvas->Reset(240, 320, 32);
        engine->SetCanvas(canvas);
        font = ZelBitmapFont::Create();
        view = PageView::Create(engine);
        view->SetSize(ZelPoint(240, 320));
        for (int64_t i = 0; i < labels; ++i) {
            if (i % 5 == 0) view->NewRow(nullptr);
            TextLabel* label = TextLabel::Create(engine, nullptr);
            label->SetFont(font);
            label->SetSize(ZelPoint(-1, 16));
            label->SetFitWidth(1);
            view->AddInline(label);
            label->SetText(u"word ");
            nodes.push_back(label);
        }
        view->Reflow();
        // Scrolled to the end, where every conversion crosses all rows.
        ZelPoint content;
        view->GetContentSize(&content);
        view->OnCommand(0, content.y - 320, 0);
    }
    ~Page() {
        view->Release();
        font->Release();
        engine->Release();
        canvas->Release();
    }
    VekKIVEngine* engine;
    ZelCanvas* canvas;
    ZelFont* font;
    PageView* view;
    std::vector<VekUCNode*> nodes;
};

void BM_Reflow(benchmark::State& state) {
    Page page(state.range(0));
    for (auto _ : state) page.view->Reflow();
    state.SetComplexityN(state.range(0));
}

void BM_Paint(benchmark::State& state) {
    Page page(state.range(0));
    for (auto _ : state) page.view->Draw();
    state.SetComplexityN(state.range(0));
}

void BM_ConvertAll(benchmark::State& state) {
    Page page(state.range(0));
    for (auto _ : state) {
        // As after a reflow: the cached row offsets are stale.
        page.view->NoteChildChange();
        int64_t sum = 0;
        for (VekUCNode* node : page.nodes) {
            ZelPoint p;
            node->ClientToScreen(&p);
            sum += p.y;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetComplexityN(state.range(0));
}
}  // namespace

BENCHMARK(BM_Reflow)->Arg(1000)->Arg(10000)->Arg(300000)->Complexity();
BENCHMARK(BM_Paint)->Arg(1000)->Arg(10000)->Complexity();
BENCHMARK(BM_ConvertAll)->Arg(1000)->Arg(10000)->Complexity();
BENCHMARK_MAIN();
