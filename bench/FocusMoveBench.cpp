// Focus moves on a loaded page: the next entry's key, and a wheel step down
// and back half way down the page, during which the focus follows the
// entries in view.
#include <benchmark/benchmark.h>

#include "BenchPage.h"
#include "LoadedPage.h"
#include "browser/BrowserControl.h"
#include "core/host/EventCodes.h"
#include "document/Element.h"
#include "vekstdui/VekUCMessages.h"
#include "view/PageView.h"

namespace {

void BM_NextEntry(benchmark::State& state) {
    LoadedPage page(state, MakeLinkPage);
    if (!page.IsLoaded()) return;
    PlugInControl* control = page.GetControl();
    for (auto _ : state) control->HandleMsg(MSG_KEY_PRESS, KEY_NEXT);
}

void BM_WheelFollow(benchmark::State& state) {
    LoadedPage page(state, MakeLinkPage);
    if (!page.IsLoaded()) return;
    PlugInControl* control = page.GetControl();
    PageView* view = static_cast<BrowserControl*>(control)->GetDocument()->GetView();
    view->SetFocusIndex(view->GetFocusCount() / 2);
    const intptr_t down = intptr_t(0x80000000u);
    for (auto _ : state) {
        control->HandleMsg(MSG_WHEEL, down);
        control->HandleMsg(MSG_WHEEL, 0);
    }
}

}  // namespace

BENCHMARK(BM_NextEntry)->Arg(1 << 20)->Arg(3 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WheelFollow)->Arg(1 << 20)->Arg(3 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
