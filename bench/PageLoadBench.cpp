// A local page from navigation to the end of its load (read, decode, parse,
// build and lay out) and the first paint, through the plug-in's own control
// and tags and the host's skin with the bitmap font. The "per_KB" counter is
// the time per kilobyte of page; a page of pictures counts "per_picture".
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "BenchPage.h"
#include "core/host/PlugInControl.h"
#include "core/BrowserPlugIn.h"
#include "host/HostBrowser.h"
#include "host/HostEngine.h"
#include "support/PictureBuilder.h"

namespace {

// Runs the page at path through a host browser for every iteration: the
// load, then updates more control updates (for what loads after the page),
// then the paint. False (and the benchmark skipped) when it cannot.
bool LoadAndPaint(benchmark::State& state, const std::string& path, int updates) {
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
        return false;
    }
    for (auto _ : state) {
        browser.Navigate(path, "/", error);
        browser.Wait();
        for (int i = 0; i < updates; ++i) browser.GetControl()->Update(0);
        browser.GetControl()->Paint();
        log.str("");
    }
    bool loaded = browser.GetControl()->GetLoadState() == 2;
    if (!loaded) state.SkipWithError("the page did not load");
    browser.Close();
    engine.SetPlugIn(nullptr);
    plugIn.hostEngine = nullptr;
    return loaded;
}

void BM_LoadAndPaint(benchmark::State& state) {
    char folder[] = "/tmp/vekbench-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::string path = std::string(folder) + "/page.html";
    std::string page = MakeBenchPage(state.range(0));
    std::ofstream(path, std::ios::binary) << page;
    bool ran = LoadAndPaint(state, path, 0);
    std::remove(path.c_str());
    rmdir(folder);
    if (!ran) return;
    state.counters["per_KB"] = benchmark::Counter(double(page.size()) / 1024.0,
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}

// A page of 100 local pictures (64 x 48 each, a third each JPEG, GIF and
// BMP) to the first paint with every picture shown: each is loaded and
// decoded through the manager (nine files a tick) and reflows the page.
void BM_PicturePageToFirstPaint(benchmark::State& state) {
    constexpr int kPictures = 100;
    constexpr int kUpdates = 16;  // more than the nine-a-tick file opens need
    char folder[] = "/tmp/vekbench-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string dir = folder;
    std::string page = "<html><body>";
    for (int i = 0; i < kPictures; ++i) {
        PictureBuilder::Picture p =
            PictureBuilder::Quarters(64, 48, 0xFF0000 + uint32_t(i), 0x00FF00, 0x0000FF, 0xFFFF00);
        const char* ext = i % 3 == 0 ? "jpg" : i % 3 == 1 ? "gif" : "bmp";
        std::string name = "p";
        name += std::to_string(i);
        name += '.';
        name += ext;
        std::ofstream(dir + "/" + name, std::ios::binary)
            << (i % 3 == 0 ? PictureBuilder::Jpeg(p, 85) : i % 3 == 1 ? PictureBuilder::Gif(p, false)
                                                                    : PictureBuilder::Bmp(p, 24));
        page += "<img src=\"" + name + "\">";
    }
    page += "</body></html>";
    const std::string path = dir + "/page.html";
    std::ofstream(path, std::ios::binary) << page;
    bool ran = LoadAndPaint(state, path, kUpdates);
    std::filesystem::remove_all(dir);
    if (!ran) return;
    state.counters["per_picture"] = benchmark::Counter(kPictures, benchmark::Counter::kIsIterationInvariantRate |
                                                                       benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_LoadAndPaint)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PicturePageToFirstPaint)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
