// One host tick of the control on a loaded page that has nothing to do
// (no timers, downloads or host-drawn blocks): the time should not grow with
// the size of the page.
#include <benchmark/benchmark.h>

#include "LoadedPage.h"

namespace {

void BM_IdleTick(benchmark::State& state) {
    LoadedPage page(state);
    if (!page.IsLoaded()) return;
    for (auto _ : state) page.GetControl()->Update(0);
}

}  // namespace

BENCHMARK(BM_IdleTick)->Arg(1 << 20)->Arg(4 << 20)->Arg(16 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
