// Measuring and drawing text with the two fonts: the layout measures every
// text run several times, so measuring must stay cheap once glyphs are known.
#include <benchmark/benchmark.h>

#include <string>

#include "zelcore/ZelBitmapFont.h"
#include "zelcore/ZelCanvas.h"
#include "zelcore/ZelFreeTypeFont.h"
#include "zelcore/ZelString.h"

namespace {

ZelString Text(int32_t n) {
    std::u16string s;
    const std::u16string words = u"The quick brown fox jumps over the lazy dog, caf\x00e9 \x4e2d\x6587. ";
    while (int32_t(s.size()) < n) s += words;
    s.resize(size_t(n));
    return ZelString(s.c_str(), n);
}

ZelFont* MakeFont(int64_t kind) {
    if (kind == 0) return ZelBitmapFont::Create();
    return ZelFreeTypeFont::Create(ZelFreeTypeFont::kDejaVuSans, 14);
}

void MeasureText(benchmark::State& state) {
    ZelFont* font = MakeFont(state.range(0));
    ZelString text = Text(int32_t(state.range(1)));
    font->GetTextSize(text);  // glyphs loaded once, as after the first page
    for (auto _ : state) benchmark::DoNotOptimize(font->GetTextSize(text));
    state.SetItemsProcessed(state.iterations() * state.range(1));
    font->Release();
}
BENCHMARK(MeasureText)->ArgsProduct({{0, 1}, {100, 10000}});

void DrawText(benchmark::State& state) {
    ZelFont* font = MakeFont(state.range(0));
    ZelCanvas* canvas = ZelCanvas::Create();
    canvas->Reset(240, 320, 32);
    canvas->SetFont(font);
    ZelString line = Text(40);
    for (auto _ : state)
        for (int32_t y = 0; y < 320; y += 16) canvas->DrawText(0, y, line);
    state.SetItemsProcessed(state.iterations() * 20 * 40);
    canvas->Release();
    font->Release();
}
BENCHMARK(DrawText)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
