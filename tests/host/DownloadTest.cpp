// The download tag through the plug-in's control with the host's own HTTP
// transport, against nginx and a scripted server on loopback.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "browser/BrowserControl.h"
#include "core/BrowserPlugIn.h"
#include "document/tags/DownloadElement.h"
#include "host/HostBrowser.h"
#include "host/HostEngine.h"
#include "host/HostSaveFolder.h"
#include "host/HostText.h"
#include "host/ScriptedHostUi.h"
#include "support/NginxServer.h"
#include "support/ScriptedHttpServer.h"
#include "support/TempFolder.h"
#include "support/TestSupport.h"
#include "view/ProgressBar.h"

namespace fs = std::filesystem;

namespace {

// A Linux path in the program's form.
std::string ProgramPath(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}

// The generator's sequence is fixed by the standard, so one seed gives the same bytes on each run,
// and each draw keeps only its low byte. Random content, unlike a repeated pattern, makes a resume
// at a wrong offset show up as a mismatch.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = char(random());
    return bytes;
}

// Goes over siblings in the loop and into children by recursion, adding an element before its
// descendants, so the result is in document order. A null element ends the loop, which covers
// leaves and a missing document alike. The pointers are borrowed.
void Collect(Element* e, std::vector<DownloadElement*>& out) {
    for (; e; e = e->GetNext()) {
        if (auto* d = dynamic_cast<DownloadElement*>(e)) out.push_back(d);
        Collect(e->GetFirstChild(), out);
    }
}

// The plug-in's control in this process on the host's engine, save folder
// and transport, as vekhost runs it.
class DownloadWorld {
public:
    DownloadWorld() : m_save(temp.OsPath("save")) {}
    // The browser must go before the engine it was opened on. Members are destroyed in reverse
    // order, which would take m_engine first, so the browser is closed and reset here by hand. The
    // plug-in object outlives this world, so its engine pointer is cleared rather than left
    // dangling. The browser is null when Open was never called or stopped early.
    ~DownloadWorld() {
        if (browser) browser->Close();
        browser.reset();
        m_plugIn.hostEngine = nullptr;
    }

    // The order matters: the engine takes its ini path from the prepared save folder, the plug-in
    // needs its engine before it initializes, and the browser opens last on the finished engine.
    bool Open(std::string& error) {
        if (!m_save.Prepare(error)) return false;
        m_engine = std::make_unique<HostEngine>(HostText::ToZel(m_save.GetIniProgramPath()), u"\\images", &m_ui);
        m_plugIn.hostEngine = m_engine.get();
        m_engine->SetPlugIn(&m_plugIn);
        // The plug-in is shared by the worlds of one process. An empty tag registry means that no
        // earlier test has initialized it yet; otherwise that step is skipped.
        if (m_plugIn.GetTagRegistry().GetTags().GetCount() == 0 && m_plugIn.Initialize() != 0) return false;
        browser = std::make_unique<HostBrowser>(log, HostScript::Settings());
        return browser->Open(*m_engine, 240, 160, true, error);
    }

    std::string SavePath(const std::string& name) const { return m_save.GetPath() + "/" + name; }
    std::string Installed(const std::string& name) const { return SavePath("Install/" + name); }
    // The file names in a folder of the save folder.
    std::vector<std::string> Files(const std::string& folder) const {
        // The directory iterator gives entries in no set order, so the names are sorted to be
        // comparable with a literal list. A missing folder makes the iterator throw.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(SavePath(folder))) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The one partial file of the download store, or empty.
    std::string PartialFile() const {
        // Skips the store's VekCatch.DAT and returns the content of the first other file. A
        // partial file of zero bytes therefore looks the same as none.
        for (const auto& entry : fs::directory_iterator(SavePath("Download")))
            if (entry.path().filename() != "VekCatch.DAT") return TempFolder::ReadFile(entry.path());
        return {};
    }

    // The page is either a full URL or the name of a file written to the temp folder, which is
    // passed as the base. True means that the navigation was accepted and the wait for it
    // succeeded.
    bool Load(const std::string& page) {
        std::string error;
        return browser->Navigate(page, temp.OsPath(), error) && browser->Wait();
    }

    // The elements are those of the document now loaded, so ask again after each Load instead of
    // keeping old pointers. The list is empty if the control is not a BrowserControl.
    std::vector<DownloadElement*> Downloads() {
        std::vector<DownloadElement*> found;
        if (auto* control = dynamic_cast<BrowserControl*>(browser->GetControl())) Collect(control->GetDocument(), found);
        return found;
    }

    // Ticks (letting time pass) until done answers true; false after 10 s.
    bool TickUntil(const std::function<bool()>& done) {
        auto start = std::chrono::steady_clock::now();
        // The condition is tested before the first tick, so one that already holds costs no
        // Update. The steady clock keeps the time limit unaffected by changes of the system time.
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) return false;
            browser->GetControl()->Update(0);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    // Ticks until the download has ended, noting each new bar position.
    std::vector<int32_t> FollowDownload(DownloadElement* download) {
        // Looks the bar up again on each round and keeps a position only if it is above zero and
        // differs from the last one kept: readings of 0, 100, 100, 250 give {100, 250}. A timeout
        // is not reported here; it shows as a state that is still kLoading, so callers check the
        // state afterwards.
        std::vector<int32_t> positions;
        TickUntil([&] {
            auto* bar = dynamic_cast<ProgressBar*>(download->GetNode());
            if (bar && bar->GetPosition() > 0 && (positions.empty() || positions.back() != bar->GetPosition()))
                positions.push_back(bar->GetPosition());
            return download->GetState() != DownloadElement::kLoading;
        });
        return positions;
    }

    // The text for a missing bar keeps that case apart from a bar with an empty caption.
    std::string Caption(DownloadElement* download) {
        auto* bar = dynamic_cast<ProgressBar*>(download->GetNode());
        return bar ? ToUtf8(bar->GetCaption()) : "(no bar)";
    }

    // Declared first because m_save is built from its path, and so also destroyed last, after
    // everything that uses the folder.
    TempFolder temp;
    // Shared by the browser and the scripted UI, so the events of both come out in one sequence.
    // Tests empty it just before the step whose events they check.
    std::ostringstream log;
    std::unique_ptr<HostBrowser> browser;

private:
    HostSaveFolder m_save;
    ScriptedHostUi m_ui{log};
    std::unique_ptr<HostEngine> m_engine;
    BrowserPlugIn& m_plugIn = TheBrowserPlugIn();
};

// Each test gets a fresh world, opened in SetUp. The web server is started by the test itself,
// once its pages are written; a test with its own scripted server leaves it off.
class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so no test sees a world that was
        // not opened.
        if (!NginxServer::Available()) GTEST_SKIP() << "nginx is not installed";
        std::string error;
        ASSERT_TRUE(world.Open(error)) << error;
    }

    void StartNginx() {
        // The setting has to be added before the server starts. Keeping the log in this test's
        // temp folder means it holds the requests of this test only.
        nginx.AddConfig("access_log " + world.temp.OsPath("access.log") + ";");
        std::string error;
        ASSERT_TRUE(nginx.Start(error)) << error << nginx.ErrorLog();
    }
    std::string AccessLog() const { return world.temp.Read("access.log"); }

    // Declared before nginx, so the server object is destroyed before the temp folder that holds
    // its access log.
    DownloadWorld world;
    NginxServer nginx;
};

}  // namespace

TEST(DownloadFileName, ComesFromTheTargetOrTheUrlsPathAndStaysInTheFolder) {
    const std::string fallback = ToUtf8(ZelString(DownloadElement::kFallbackName));
    // The query and fragment are cut off before the last slash is looked for, so
    // "app.bin?x=1/y#z/w" gives "app.bin" and not "w". Two dots are refused only as the whole
    // name, so "a..b" passes. A target with a separator or colon is refused outright, not trimmed
    // to its last part, and an empty target is refused instead of falling back to the URL.
    struct Case {
        const char16_t* url;
        const char16_t* target;  // null: no target attribute
        std::string name;        // empty: refused
    } cases[] = {
        {u"http://h/d/app.bin", nullptr, "app.bin"},
        {u"http://h/d/app.bin?x=1/y#z/w", nullptr, "app.bin"},
        {u"http://h/d/a..b", nullptr, "a..b"},
        {u"app.bin", nullptr, fallback},
        {u"http://h/d/", nullptr, ""},
        {u"http://h", nullptr, ""},
        {u"http://h/d/.", nullptr, ""},
        {u"http://h/d/..", nullptr, ""},
        {u"http://h/a\\..\\b", nullptr, ""},
        {u"http://h/a:b", nullptr, ""},
        {u"http://h/d/app.bin", u"x.bin", "x.bin"},
        {u"http://h/d/app.bin", u"", ""},
        {u"http://h/d/app.bin", u"..", ""},
        {u"http://h/d/app.bin", u"/etc/passwd", ""},
        {u"http://h/d/app.bin", u"..\\x", ""},
        {u"http://h/d/app.bin", u"a/../../x", ""},
        {u"http://h/d/app.bin", u"Vek\\VekOnline.cfg", ""},
        {u"http://h/d/app.bin", u"C:x", ""},
    };
    for (const Case& c : cases) {
        // The string is built for a null target too, but then nullptr is passed, which keeps "no
        // attribute" apart from "empty attribute".
        ZelString target(c.target ? c.target : u"");
        EXPECT_EQ(ToUtf8(DownloadElement::FileName(c.url, c.target ? &target : nullptr)), c.name)
            << ToUtf8(ZelString(c.url)) << " target " << (c.target ? ToUtf8(target) : "none");
    }
    // A 0 unit would cut the name short at the file system.
    ZelString zero(u"a");
    // The length is given because a plain literal would end at its 0 unit; the name becomes the
    // three units a, 0, b.
    zero += ZelString(u"\0b", 2);
    EXPECT_EQ(ToUtf8(DownloadElement::FileName(u"http://h/d/x", &zero)), "");
}

// The install folder is made (private) when missing; the bar follows the
// transfer; the host hears of the file, then the command and the follow-up
// page come, in that order.
TEST_F(DownloadTest, IntoTheInstallFolderWithProgressAndTheResultEvents) {
    const std::string body = RandomBytes(1 << 20, 1);
    nginx.WriteFile("d/app.bin", body);
    nginx.WriteFile("d/done.html", "<html><body><pre>done</pre></body></html>");
    nginx.WriteFile("d/page.html", "<html><body><downurl href=\"app.bin?v=2\" successmsg=\"installed\" "
                                   "successhref=\"done.html\" donemessage=\"Finished\"></downurl></body></html>");
    StartNginx();
    // This removes a directory only if it is empty, which holds here since nothing has been
    // downloaded yet.
    fs::remove(world.SavePath("Install"));
    ASSERT_TRUE(world.Load(nginx.Url("/d/page.html")));
    std::vector<DownloadElement*> downloads = world.Downloads();
    ASSERT_EQ(downloads.size(), 1u);
    DownloadElement* download = downloads[0];
    ASSERT_EQ(download->GetState(), DownloadElement::kLoading);
    // The destination is known while the transfer still runs, and it is in the program's backslash
    // form.
    EXPECT_EQ(ToUtf8(download->GetFile()), ProgramPath(world.Installed("app.bin")));
    // Drops the events of the page load, so that the check below can demand its sequence at the
    // very start of the log.
    world.log.str("");

    std::vector<int32_t> positions = world.FollowDownload(download);
    ASSERT_EQ(download->GetState(), DownloadElement::kDone) << world.log.str();
    EXPECT_EQ(world.Caption(download), "Finished");
    // Four reads of the transport; the last one completes before the bar sees it.
    ASSERT_GE(positions.size(), 2u);
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_LT(positions.back(), int32_t(body.size()));
    auto* bar = dynamic_cast<ProgressBar*>(download->GetNode());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetMax(), int32_t(body.size()));

    // Compared inside EXPECT_TRUE so that a failure does not print a megabyte of random bytes.
    EXPECT_TRUE(TempFolder::ReadFile(world.Installed("app.bin")) == body);
    struct stat info{};
    ASSERT_EQ(stat(world.SavePath("Install").c_str(), &info), 0);
    // The mask removes the file type bits; 0700 leaves access to the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    const std::string events = world.log.str();
    const std::string done = "EVT_DOWNLOAD_DONE " + HostText::Quote(download->GetFile()) + "\n";
    // Finding the text at position 0 proves both the order and that no other event came first.
    // What follows the start of the navigation is left open.
    EXPECT_EQ(events.find(done + "EVT_COMMAND \"installed\"\nEVT_NAVIGATE_URL \"" + nginx.Url("/d/done.html") + "\"\n"
                                 "EVT_NAVIGATE_START \"" + nginx.Url("/d/done.html") + "\""),
              0u)
        << events;
    // The log shows the follow-up navigation only as started, so it has to finish before its URL
    // can be read.
    ASSERT_TRUE(world.browser->Wait());
    EXPECT_EQ(world.browser->GetLastLoadUrl(), nginx.Url("/d/done.html"));
    // Nothing of the download is left in the store.
    EXPECT_EQ(world.PartialFile(), "");
}

// Two tags of one URL: the second waits for the first one's transfer and
// gets its own file from it.
TEST_F(DownloadTest, ADownloadWaitingOnATransferOfItsUrlGetsItsFile) {
    const std::string body = RandomBytes(300000, 2);
    nginx.WriteFile("app.bin", body);
    nginx.WriteFile("two.html", "<html><body><downurl href=\"app.bin\"></downurl>"
                                "<downurl href=\"app.bin\" target=\"copy.bin\"></downurl></body></html>");
    StartNginx();
    ASSERT_TRUE(world.Load(nginx.Url("/two.html")));
    std::vector<DownloadElement*> downloads = world.Downloads();
    ASSERT_EQ(downloads.size(), 2u);
    // Waits for both in one condition, since the two downloads need not end on the same tick.
    ASSERT_TRUE(world.TickUntil([&] {
        return downloads[0]->GetState() != DownloadElement::kLoading &&
               downloads[1]->GetState() != DownloadElement::kLoading;
    }));
    EXPECT_EQ(downloads[0]->GetState(), DownloadElement::kDone);
    EXPECT_EQ(downloads[1]->GetState(), DownloadElement::kDone);
    EXPECT_TRUE(TempFolder::ReadFile(world.Installed("app.bin")) == body);
    EXPECT_TRUE(TempFolder::ReadFile(world.Installed("copy.bin")) == body);
    // The exact list also shows that no working file was left beside the two results.
    EXPECT_EQ(world.Files("Install"), (std::vector<std::string>{"app.bin", "copy.bin"}));
}

// The cancel button stops the transfer and goes back; the partial file
// stays, and the next visit asks nginx only for the rest.
TEST_F(DownloadTest, CancelledThenResumedByteExact) {
    // Eight megabytes, so that the transfer is still under way when the bar first moves; the
    // ASSERT_LT below makes sure of it.
    const std::string body = RandomBytes(8 << 20, 3);
    nginx.WriteFile("big.bin", body);
    nginx.WriteFile("big.html", "<html><body><downurl href=\"big.bin\" buttontext=\"Stop\"></downurl></body></html>");
    StartNginx();
    ASSERT_TRUE(world.Load(nginx.Url("/big.html")));
    DownloadElement* download = world.Downloads().at(0);
    auto* bar = dynamic_cast<ProgressBar*>(download->GetNode());
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(world.TickUntil([&] { return bar->GetPosition() > 0; }));
    ASSERT_LT(bar->GetPosition(), int32_t(body.size()));
    world.log.str("");
    std::string error;
    ASSERT_TRUE(world.browser->Run({"key", "select"}, world.temp.OsPath(), error)) << error;
    EXPECT_EQ(world.log.str(), "EVT_COMMAND \"WDLBack\"\n");
    EXPECT_EQ(download->GetState(), DownloadElement::kLoading) << "cancelling keeps the state";
    // Extra ticks give a transfer that had not really stopped the chance to go on and install its
    // file.
    for (int i = 0; i < 20; ++i) world.browser->GetControl()->Update(0);
    EXPECT_FALSE(fs::exists(world.Installed("big.bin")));
    const std::string partial = world.PartialFile();
    ASSERT_GT(partial.size(), 0u);
    ASSERT_LT(partial.size(), body.size());
    // Resuming appends at the partial file's length, so what was kept must be an exact prefix of
    // the body.
    EXPECT_TRUE(partial == body.substr(0, partial.size()));

    ASSERT_TRUE(world.Load(nginx.Url("/big.html")));
    download = world.Downloads().at(0);
    world.FollowDownload(download);
    ASSERT_EQ(download->GetState(), DownloadElement::kDone);
    EXPECT_TRUE(TempFolder::ReadFile(world.Installed("big.bin")) == body);
    // nginx logs the status and then the number of body bytes sent. With 1,000,000 bytes kept of
    // 8,388,608, the line must read 206 7388608.
    EXPECT_NE(AccessLog().find("\"GET /big.bin HTTP/1.1\" 206 " + std::to_string(body.size() - partial.size())),
              std::string::npos)
        << AccessLog();
}

// A body cut short is a failure on the bar; the next visit resumes from the
// bytes that arrived, asking whether the server's copy is still that one.
TEST_F(DownloadTest, InterruptedThenResumedByteExact) {
    const std::string body = RandomBytes(200000, 4);
    const size_t half = 70000;
    const std::string date = "Last-Modified: Wed, 01 Jan 2020 10:00:00 GMT\r\n";
    // The first reply announces 200000 bytes but sends 70000 before it ends. The second carries
    // the rest as "bytes 70000-199999/200000", 130000 bytes long. Both have the same date, so the
    // copy counts as unchanged.
    ScriptedHttpServer server({
        ScriptedHttpServer::Reply()
            .Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + date + "\r\n" +
                  body.substr(0, half))
            .Pause(300),
        ScriptedHttpServer::Reply().Send("HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " +
                                         std::to_string(half) + "-" + std::to_string(body.size() - 1) + "/" +
                                         std::to_string(body.size()) + "\r\nContent-Length: " +
                                         std::to_string(body.size() - half) + "\r\n" + date + "\r\n" +
                                         body.substr(half)),
    });
    // The page is a local file, so the scripted server sees nothing but the download requests.
    world.temp.Write("page.html", "<html><body><downurl href=\"" + server.Url("/pkg/app.bin") +
                                      "\" failmessage=\"Cut off\"></downurl></body></html>");
    ASSERT_TRUE(world.Load("page.html"));
    DownloadElement* download = world.Downloads().at(0);
    world.FollowDownload(download);
    EXPECT_EQ(download->GetState(), DownloadElement::kFailed);
    EXPECT_EQ(world.Caption(download), "Cut off");
    EXPECT_FALSE(fs::exists(world.Installed("app.bin")));
    EXPECT_TRUE(world.PartialFile() == body.substr(0, half));
    EXPECT_EQ(world.log.str().find("EVT_DOWNLOAD_DONE"), std::string::npos);

    ASSERT_TRUE(world.Load("page.html"));
    download = world.Downloads().at(0);
    world.FollowDownload(download);
    ASSERT_EQ(download->GetState(), DownloadElement::kDone);
    EXPECT_TRUE(TempFolder::ReadFile(world.Installed("app.bin")) == body);
    std::vector<std::string> requests = server.Requests();
    // One request for each visit: the cut transfer was not retried by itself.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].find("Range:"), std::string::npos);
    // The range is open-ended and begins at the first byte not yet held. The date sent back is the
    // Last-Modified value of the first reply.
    EXPECT_NE(requests[1].find("\r\nRange: bytes=" + std::to_string(half) + "-\r\n"), std::string::npos) << requests[1];
    EXPECT_NE(requests[1].find("\r\nIf-Unmodified-Since: Wed, 01 Jan 2020 10:00:00 GMT\r\n"), std::string::npos)
        << requests[1];
}

// Names that would leave the folder fail before anything is asked of the
// network, each with its failure caption.
TEST_F(DownloadTest, ANameThatWouldLeaveTheFolderIsRefused) {
    // The server runs although no request is expected, so that a wrong one would appear in its
    // log.
    StartNginx();
    world.temp.Write("names.html",
                     "<html><body>"
                     "<downurl href=\"" + nginx.Url("/d/") + "\"></downurl>"
                     "<downurl href=\"" + nginx.Url("/d/..") + "\"></downurl>"
                     "<downurl href=\"" + nginx.Url("/x.bin") + "\" target=\"../x.bin\" failmessage=\"No\"></downurl>"
                     "<downurl href=\"" + nginx.Url("/x.bin") + "\" target=\"/tmp/x.bin\"></downurl>"
                     "<downurl href=\"" + nginx.Url("/x.bin") + "\" target=\"Vek\\VekOnline.cfg\"></downurl>"
                     "<downurl></downurl>"
                     "</body></html>");
    ASSERT_TRUE(world.Load("names.html"));
    std::vector<DownloadElement*> downloads = world.Downloads();
    ASSERT_EQ(downloads.size(), 6u);
    std::vector<std::string> captions;
    for (DownloadElement* d : downloads) {
        EXPECT_EQ(d->GetState(), DownloadElement::kFailed);
        EXPECT_EQ(ToUtf8(d->GetFile()), "");
        captions.push_back(world.Caption(d));
    }
    // Only the third tag has a failmessage; the others, including the one without any attributes,
    // show the default caption.
    EXPECT_EQ(captions, (std::vector<std::string>{"Download failed", "Download failed", "No", "Download failed",
                                                  "Download failed", "Download failed"}));
    // Gives a request started by mistake time to show before the folder and the log are checked.
    // The page itself came from the temp folder, so the log must be entirely empty.
    for (int i = 0; i < 20; ++i) world.browser->GetControl()->Update(0);
    EXPECT_TRUE(world.Files("Install").empty());
    EXPECT_EQ(AccessLog(), "");
}

// A target that cannot be written keeps the whole partial file and is a
// failure; an install folder that cannot be made refuses at once.
TEST_F(DownloadTest, AnUnwritableDestinationIsAFailure) {
    const std::string body = RandomBytes(100000, 5);
    nginx.WriteFile("app.bin", body);
    nginx.WriteFile("page.html", "<html><body><downurl href=\"app.bin\" successmsg=\"x\"></downurl></body></html>");
    StartNginx();
    // A directory under the file's name blocks the write while the install folder itself stays
    // usable. Unlike permission bits, this also works when the tests run as root.
    fs::create_directory(world.Installed("app.bin"));
    ASSERT_TRUE(world.Load(nginx.Url("/page.html")));
    DownloadElement* download = world.Downloads().at(0);
    world.log.str("");
    world.FollowDownload(download);
    EXPECT_EQ(download->GetState(), DownloadElement::kFailed);
    EXPECT_EQ(world.Caption(download), "Download failed");
    EXPECT_EQ(world.log.str().find("EVT_DOWNLOAD_DONE"), std::string::npos) << world.log.str();
    EXPECT_TRUE(fs::is_directory(world.Installed("app.bin")));
    EXPECT_TRUE(world.PartialFile() == body);

    // The folder still holds the app.bin directory, so it has to be removed with its contents.
    fs::remove_all(world.SavePath("Install"));
    world.temp.Write("install", "");
    // A regular file now has the folder's name, so the folder cannot be created.
    fs::copy_file(world.temp.OsPath("install"), world.SavePath("Install"));
    ASSERT_TRUE(world.Load(nginx.Url("/page.html")));
    download = world.Downloads().at(0);
    // Checked without following the download, because the refusal has to be there once the page is
    // loaded.
    EXPECT_EQ(download->GetState(), DownloadElement::kFailed);
    EXPECT_EQ(world.Caption(download), "Download failed");
    EXPECT_TRUE(fs::is_regular_file(world.SavePath("Install")));
}
