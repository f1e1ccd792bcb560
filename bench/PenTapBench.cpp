// A pen tap (press and release at one point) on the text of a loaded page,
// at the top of the page and scrolled half way down: the time should not
// grow with the size of the page.
#include <benchmark/benchmark.h>

#include "LoadedPage.h"
#include "browser/BrowserControl.h"
#include "document/Element.h"
#include "vekstdui/VekUCMessages.h"
#include "view/PageView.h"

namespace {

void BM_PenTap(benchmark::State& state) {
    LoadedPage page(state);
    if (!page.IsLoaded()) return;
    PlugInControl* control = page.GetControl();
    if (state.range(1)) {
        PageView* view = static_cast<BrowserControl*>(control)->GetDocument()->GetView();
        view->OnCommand(0, control->GetContentSize().y / 2, 0);
    }
    const intptr_t point = PackPoint(60, 100);
    for (auto _ : state) {
        control->HandleMsg(MSG_PEN_DOWN, point);
        control->HandleMsg(MSG_PEN_UP, point);
    }
}

}  // namespace

BENCHMARK(BM_PenTap)->ArgsProduct({{1 << 20, 3 << 20}, {0, 1}})->ArgNames({"bytes", "halfway"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
