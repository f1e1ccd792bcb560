// A 64 MiB file from nginx on loopback through a page's download tag into
// the install folder (the plug-in's control on the host's engine and HTTP
// transport, ticked as a host's loop would), against "curl -s -o FILE" of
// the same URL in the same run, process start included. "ratio" is the
// download's time over the curl command's.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "browser/BrowserControl.h"
#include "core/BrowserPlugIn.h"
#include "document/tags/DownloadElement.h"
#include "host/HostBrowser.h"
#include "host/HostEngine.h"
#include "host/HostSaveFolder.h"
#include "host/HostText.h"
#include "host/ScriptedHostUi.h"
#include "support/NginxServer.h"
#include "support/TempFolder.h"
#include "CurlPeer.h"

namespace {

// 64 << 20 is 67,108,864 bytes. Both the tag's file and curl's are checked against this size, so a
// short transfer counts as a failure.
constexpr size_t kFileSize = size_t(64) << 20;

// The function-local statics make the first call write the file and start nginx. Later calls reuse
// that one result, so a failed start gives null each time and is not tried again.
NginxServer* Server() {
    static NginxServer server;
    static bool started = [] {
        server.WriteFile("file.bin", std::string(kFileSize, 'd'));
        std::string error;
        return server.Start(error);
    }();
    return started ? &server : nullptr;
}

// Searches depth first in document order: each element is tested, then its children, then its next
// sibling. A null element ends the loop, so a leaf's missing child needs no check.
DownloadElement* FindDownload(Element* e) {
    for (; e; e = e->GetNext()) {
        if (auto* d = dynamic_cast<DownloadElement*>(e)) return d;
        if (DownloadElement* d = FindDownload(e->GetFirstChild())) return d;
    }
    return nullptr;
}

// One control for the run, with a save folder and a page holding the tag.
class Downloader {
public:
    // Needs a running server, since Server() is dereferenced for the page's link; the benchmark
    // checks that before it makes a Downloader. Failures of the setup steps gather in m_ok, which
    // Run tests before navigating.
    Downloader() : m_save(m_temp.OsPath("save")) {
        std::string error;
        m_ok = m_save.Prepare(error);
        m_engine = std::make_unique<HostEngine>(HostText::ToZel(m_save.GetIniProgramPath()), u"\\images", &m_ui);
        BrowserPlugIn& plugIn = TheBrowserPlugIn();
        plugIn.hostEngine = m_engine.get();
        m_engine->SetPlugIn(&plugIn);
        m_ok = m_ok && plugIn.Initialize() == 0;
        m_browser = std::make_unique<HostBrowser>(m_log, HostScript::Settings());
        m_ok = m_ok && m_browser->Open(*m_engine, 240, 160, true, error);
        m_temp.Write("page.html", "<html><body><downurl href=\"" + Server()->Url("/file.bin") + "\"></downurl></body></html>");
    }
    // The plug-in is global and outlives this object, so its pointer to the engine is cleared
    // before m_engine is destroyed. The browser is closed first, while that engine is still set.
    ~Downloader() {
        m_browser->Close();
        TheBrowserPlugIn().hostEngine = nullptr;
    }

    bool Run() {
        std::string error;
        if (!m_ok || !m_browser->Navigate("page.html", m_temp.OsPath(), error) || !m_browser->Wait()) return false;
        auto* control = dynamic_cast<BrowserControl*>(m_browser->GetControl());
        DownloadElement* download = control ? FindDownload(control->GetDocument()) : nullptr;
        // The transfer advances by these ticks. Yielding between them lets nginx run when it
        // shares the processor with this loop.
        while (download && download->GetState() == DownloadElement::kLoading) {
            control->Update(0);
            sched_yield();
        }
        m_log.str("");
        // The state is tested first, so the file's size is read only after the tag reports the
        // download done.
        return download && download->GetState() == DownloadElement::kDone &&
               std::filesystem::file_size(m_save.GetPath() + "/Install/file.bin") == kFileSize;
    }

    std::string CurlTarget() const { return m_temp.OsPath("curl.bin"); }

private:
    // The order matters: m_ui holds a reference to m_log and m_engine a pointer to m_ui, and
    // destruction runs in reverse, browser first.
    TempFolder m_temp;
    HostSaveFolder m_save;
    std::ostringstream m_log;
    ScriptedHostUi m_ui{m_log};
    std::unique_ptr<HostEngine> m_engine;
    std::unique_ptr<HostBrowser> m_browser;
    bool m_ok = false;
};

bool FetchWithCurl(const std::string& url, const std::string& file) {
    return CurlFetch(url, file) && std::filesystem::file_size(file) == kFileSize;
}

void BM_DownloadAgainstCurl(benchmark::State& state) {
    if (!Server()) return state.SkipWithError("nginx did not start");
    Downloader downloader;
    std::string url = Server()->Url("/file.bin");
    double download = 0, curl = 0;
    bool ok = true;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        // The call stands left of && so that it runs, and is timed, even after an earlier failure.
        ok = downloader.Run() && ok;
        download += SecondsSince(start);
        start = std::chrono::steady_clock::now();
        ok = FetchWithCurl(url, downloader.CurlTarget()) && ok;
        curl += SecondsSince(start);
    }
    if (!ok) return state.SkipWithError("a download failed");
    double n = double(state.iterations());
    state.counters["download_ms"] = download / n * 1000;
    state.counters["curl_ms"] = curl / n * 1000;
    state.counters["ratio"] = download / curl;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}
// The count is fixed, so a run moves 5 x 64 MiB each way.
BENCHMARK(BM_DownloadAgainstCurl)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
