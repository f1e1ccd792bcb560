// A 1 MB page from nginx on loopback, from navigation to the first paint
// through the plug-in's control and the host's transport, as vekhost loads
// it. BM_HttpAgainstLocalAndCurl times three loads in every iteration: a
// fresh fetch (a URL with a query, which the page cache leaves alone), the
// same page as a local file, and "curl -s -o /dev/null" of the URL (process
// start included). Its counters give each in ms and the ratios; "net_share"
// is the fresh fetch less the local load, over curl's time. Each timed load
// follows a blank page: every tick of a load also ticks the page still
// shown, and a fetch takes several ticks where a local file takes one.
// BM_RevalidatedAgainstFresh times a load answered 304 from the page cache
// against a fresh fetch.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "BenchPage.h"
#include "core/BrowserPlugIn.h"
#include "core/host/PlugInControl.h"
#include "host/HostBrowser.h"
#include "host/HostEngine.h"
#include "support/NginxServer.h"
#include "support/TempFolder.h"
#include "support/TestSupport.h"
#include "CurlPeer.h"

namespace {

constexpr int64_t kPageSize = 1 << 20;

// nginx with the page, a save folder for the page cache, and one browser on
// the plug-in, for the whole run; null when any of them cannot start.
struct World {
    // First, so that the plug-in outlives the browser.
    BrowserPlugIn& plugIn = TheBrowserPlugIn();
    TempFolder folder;
    NginxServer nginx;
    std::string page = MakeBenchPage(kPageSize);
    HostEngine engine{[this] {
        folder.Write("host.ini", "[System]\r\nSaveDir=" + ToUtf8(folder.Path("save")) + "\r\n");
        return folder.Path("host.ini");
    }(),
                      u"\\images", nullptr};
    std::ostringstream log;
    HostBrowser browser{log, HostScript::Settings()};

    ~World() {
        browser.Close();
        engine.SetPlugIn(nullptr);
        plugIn.hostEngine = nullptr;
    }
    bool Start() {
        nginx.WriteFile("page.html", page);
        folder.Write("page.html", page);
        folder.Write("blank.html", "<html><body></body></html>");
        std::string error;
        if (!nginx.Start(error)) return false;
        plugIn.hostEngine = &engine;
        engine.SetPlugIn(&plugIn);
        return plugIn.Initialize() == 0 && browser.Open(engine, 240, 320, true, error);
    }
    // Navigates, waits for the load and paints: whether the page loaded.
    // The page before it is a blank one (its load untimed), since every tick
    // of a load also ticks the page still shown.
    bool Load(const std::string& page, double& seconds) {
        std::string error;
        browser.Navigate(folder.OsPath("blank.html"), "/", error);
        browser.Wait();
        auto start = std::chrono::steady_clock::now();
        browser.Navigate(page, "/", error);
        browser.Wait();
        browser.GetControl()->Paint();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        log.str("");
        return browser.GetControl()->GetLoadState() == PlugInControl::kLoaded;
    }
};

World* TheWorld() {
    static World world;
    static bool started = world.Start();
    return started ? &world : nullptr;
}

void BM_HttpAgainstLocalAndCurl(benchmark::State& state) {
    World* w = TheWorld();
    if (!w) return state.SkipWithError("nginx or the browser did not start");
    std::string url = w->nginx.Url("/page.html"), local = w->folder.OsPath("page.html");
    double http = 0, file = 0, curl = 0;
    int n = 0;
    bool ok = true;
    for (auto _ : state) {
        ok = w->Load(url + "?" + std::to_string(n++), http) && ok;
        ok = w->Load(local, file) && ok;
        auto start = std::chrono::steady_clock::now();
        ok = CurlFetch(url) && ok;
        curl += SecondsSince(start);
    }
    if (!ok) return state.SkipWithError("a load failed");
    double count = double(state.iterations());
    state.counters["http_ms"] = http / count * 1000;
    state.counters["file_ms"] = file / count * 1000;
    state.counters["curl_ms"] = curl / count * 1000;
    state.counters["http_over_file"] = http / file;
    state.counters["http_over_curl"] = http / curl;
    state.counters["net_share"] = (http - file) / curl;
}
BENCHMARK(BM_HttpAgainstLocalAndCurl)->Unit(benchmark::kMillisecond);

void BM_RevalidatedAgainstFresh(benchmark::State& state) {
    World* w = TheWorld();
    std::string url = w ? w->nginx.Url("/page.html") : "";
    // The first load puts the page in the cache.
    double revalidated = 0, fresh = 0;
    if (!w || !w->Load(url, fresh)) return state.SkipWithError("the page did not load");
    fresh = 0;
    int n = 0;
    bool ok = true;
    for (auto _ : state) {
        ok = w->Load(url, revalidated) && ok;
        ok = w->Load(url + "?f" + std::to_string(n++), fresh) && ok;
    }
    if (!ok) return state.SkipWithError("a load failed");
    std::string served = w->nginx.AccessLog();
    size_t answered304 = 0;
    for (size_t at = served.find(" 304 "); at != std::string::npos; at = served.find(" 304 ", at + 1)) ++answered304;
    if (int64_t(answered304) < int64_t(state.iterations())) return state.SkipWithError("the cached page was not revalidated");
    double count = double(state.iterations());
    state.counters["revalidated_ms"] = revalidated / count * 1000;
    state.counters["fresh_ms"] = fresh / count * 1000;
    state.counters["revalidated_over_fresh"] = revalidated / fresh;
}
BENCHMARK(BM_RevalidatedAgainstFresh)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
