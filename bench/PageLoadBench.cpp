// A local page from navigation to the end of its load (read, decode, parse,
// build and lay out) and the first paint, through the plug-in's own control
// and tags and the host's skin with the bitmap font. The "per_KB" counter is
// the time per kilobyte of page.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "BenchPage.h"
#include "core/host/PlugInControl.h"
#include "core/BrowserPlugIn.h"
#include "host/HostBrowser.h"
#include "host/HostEngine.h"

namespace {

void BM_LoadAndPaint(benchmark::State& state) {
    char folder[] = "/tmp/vekbench-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::string path = std::string(folder) + "/page.html";
    std::string page = MakeBenchPage(state.range(0));
    std::ofstream(path, std::ios::binary) << page;

    HostEngine engine(u"", u"\\images", nullptr);
    BrowserPlugIn& plugIn = TheBrowserPlugIn();
    plugIn.hostEngine = &engine;
    engine.SetPlugIn(&plugIn);
    static bool initialised = plugIn.Initialize() == 0;
    std::ostringstream log;
    HostBrowser browser(log, HostScript::Settings());
    std::string error;
    if (!initialised || !browser.Open(engine, 240, 320, true, error)) {
        plugIn.hostEngine = nullptr;
        state.SkipWithError("no browser");
        return;
    }
    for (auto _ : state) {
        browser.Navigate(path, "/", error);
        browser.Wait();
        browser.GetControl()->Paint();
        log.str("");
    }
    if (browser.GetControl()->GetLoadState() != 2) state.SkipWithError("the page did not load");
    browser.Close();
    engine.SetPlugIn(nullptr);
    plugIn.hostEngine = nullptr;
    std::remove(path.c_str());
    rmdir(folder);
    state.counters["per_KB"] = benchmark::Counter(double(page.size()) / 1024.0,
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}

}  // namespace

BENCHMARK(BM_LoadAndPaint)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
