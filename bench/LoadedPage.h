#pragma once
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "BenchPage.h"
#include "core/BrowserPlugIn.h"
#include "core/host/PlugInControl.h"
#include "host/HostBrowser.h"
#include "host/HostEngine.h"

// A generated page of about state.range(0) bytes (MakeBenchPage's unless
// make is given), written to a temporary file and loaded through a host
// browser on a 240 x 320 screen, which stays open for the benchmark to
// drive the control. A page that does not load skips the benchmark.
class LoadedPage {
public:
    explicit LoadedPage(benchmark::State& state, std::string (*make)(int64_t) = MakeBenchPage)
        : m_engine(u"", u"\\images", nullptr), m_browser(m_log, HostScript::Settings()) {
        Load(make(state.range(0)));
        if (!m_loaded) state.SkipWithError("the page did not load");
    }
    ~LoadedPage() {
        if (m_open) m_browser.Close();
        m_engine.SetPlugIn(nullptr);
        TheBrowserPlugIn().hostEngine = nullptr;
        if (!m_path.empty()) std::remove(m_path.c_str());
        if (!m_folder.empty()) rmdir(m_folder.c_str());
    }
    LoadedPage(const LoadedPage&) = delete;
    LoadedPage& operator=(const LoadedPage&) = delete;

    bool IsLoaded() const { return m_loaded; }
    PlugInControl* GetControl() const { return m_browser.GetControl(); }

private:
    void Load(const std::string& text) {
        BrowserPlugIn& plugIn = TheBrowserPlugIn();
        plugIn.hostEngine = &m_engine;
        m_engine.SetPlugIn(&plugIn);
        static bool initialised = plugIn.Initialize() == 0;
        char folder[] = "/tmp/vekbench-XXXXXX";
        if (!initialised || !mkdtemp(folder)) return;
        m_folder = folder;
        m_path = m_folder + "/page.html";
        std::ofstream(m_path, std::ios::binary) << text;
        std::string error;
        if (!m_browser.Open(m_engine, 240, 320, true, error)) return;
        m_open = true;
        m_loaded = m_browser.Navigate(m_path, "/", error) && m_browser.Wait() &&
                   m_browser.GetControl()->GetLoadState() == 2;
    }

    HostEngine m_engine;
    std::ostringstream m_log;
    HostBrowser m_browser;
    std::string m_folder;
    std::string m_path;
    bool m_open = false;
    bool m_loaded = false;
};
