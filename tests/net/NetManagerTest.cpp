/*
 * Runs a NetManager pass by pass and checks which requests each pass takes up, in what order, and
 * what the listeners hear. A test prepares files and scripts, calls Start, queues work with
 * OpenFile, Request or Download, and moves everything on with Tick; callbacks arrive inside the
 * pass and land in the shared log. Lower priority numbers go first and equal ones keep their
 * arrival order, which explains most expected logs. The last part covers transfers in flight:
 * sharing, retrying, cached copies, cancelling and the temporary cache.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NetFixture.h"

using Strings = std::vector<std::string>;

// NetWorld prepares the folders but does not start the manager, so each test can first place the
// files that start-up reads or deletes.
class NetManagerTest : public NetWorld {};

TEST_F(NetManagerTest, StartUpReadsTheConfigurationAndEmptiesTheInstallFolder) {
    // Both files must exist before Start, because the install folder is emptied while the manager
    // initialises. The index file is the one that survives.
    folder.Write("save/Install/old.sis", "x");
    folder.Write("save/Install/VekCatch.DAT", "index");
    Start();
    EXPECT_EQ(manager->GetServerAddress(), ZelString(u"10.0.0.7:9000"));
    EXPECT_EQ(manager->GetCacheFolder(), folder.Path("save") * u"Catch");
    EXPECT_EQ(manager->GetDownloadFolder(), folder.Path("save") * u"Download");
    // The page cache and the download store are open on them.
    EXPECT_EQ(manager->GetCache()->GetCacheFolder(), folder.Path("save") * u"Catch\\");
    EXPECT_EQ(manager->GetCache()->GetDownloadFolder(), folder.Path("save") * u"Download\\");
    EXPECT_FALSE(std::filesystem::exists(folder.OsPath("save/Install/old.sis")));
    EXPECT_TRUE(std::filesystem::exists(folder.OsPath("save/Install/VekCatch.DAT")));
}

TEST_F(NetManagerTest, WithoutASaveFolderNothingIsTouched) {
    // Replaces the ini file written by SetUp, so there is no SaveDir although the folders exist.
    // The address is host, colon and port, and with neither read just the colon remains.
    folder.Write("host.ini", "[System]\r\n");
    folder.Write("save/Install/keep", "x");
    Start();
    EXPECT_EQ(manager->GetServerAddress(), ZelString(u":"));
    EXPECT_TRUE(manager->GetCacheFolder().IsEmpty());
    EXPECT_TRUE(manager->GetCache()->GetCacheFolder().IsEmpty());
    EXPECT_TRUE(manager->GetCache()->GetDownloadFolder().IsEmpty());
    EXPECT_TRUE(std::filesystem::exists(folder.OsPath("save/Install/keep")));
}

// No scheme is parsed: four letters are compared without regard to case, so "httpish" counts as
// HTTP, while "htt" is too short and goes the private way like any other text.
TEST(NetManagerType, HttpByItsFirstFourLetters) {
    struct Case {
        const char16_t* url;
        int32_t type;
    } cases[] = {
        {u"http://h/a", NetRequest::kHttp},   {u"HTTP://H/", NetRequest::kHttp},
        {u"https://h/", NetRequest::kHttp},   {u"httpish", NetRequest::kHttp},
        {u"lumo://s/p", NetRequest::kPrivate}, {u"ftp://h/", NetRequest::kPrivate},
        {u"page/x.wml", NetRequest::kPrivate}, {u"htt", NetRequest::kPrivate},
    };
    for (const Case& c : cases) EXPECT_EQ(NetManager::NetworkType(c.url), c.type) << ToUtf8(c.url);
}

TEST(RequestQueue, PriorityOrderKeepsArrivalOrderAndTheCursorSurvivesRemoval) {
    RequestQueue queue;
    // Each URL is the arrival index as a digit. Priority 1 comes first, then 3, then the two fives
    // in the order they came: "1", "3", "0", "2".
    const int32_t priorities[] = {5, 1, 5, 3};
    for (int32_t i = 0; i < 4; ++i) {
        NetRequest r;
        r.priority = priorities[i];
        r.url = ZelString(i, 1);
        queue.Insert(r);
    }
    std::string order;
    for (RequestQueue::Node* n = queue.First(); n; n = queue.Next()) order += ToUtf8(n->request.url);
    EXPECT_EQ(order, "1302");

    // Removing the node under the cursor, and the current one, keeps the walk going.
    RequestQueue::Node* first = queue.First();
    // First has returned "1" and the walk's cursor already stands on the node after it, "3".
    // Removing "3" must move the cursor on to "0"; otherwise Next would follow a node that is
    // gone.
    RequestQueue::Node* cursor = first->next;
    queue.Remove(cursor);
    queue.Remove(first);
    order.clear();
    for (RequestQueue::Node* n = queue.Next(); n; n = queue.Next()) order += ToUtf8(n->request.url);
    EXPECT_EQ(order, "02");
    EXPECT_EQ(queue.Remove(nullptr), -1);
}

TEST_F(NetManagerTest, LocalFilesAreServedWithinThePass) {
    folder.Write("page.html", std::string(100, 'x'));
    folder.Write("empty.html", "");
    Start();
    RecordingListener missing("missing", &log), page("page", &log), empty("empty", &log);
    int32_t fits = 0, beyond = 0;
    page.onOpen = [&](ResourceStream* stream) {
        // The completion hook is set from within the open hook because that is where the stream
        // becomes known. The pointer is captured by value, since the parameter is gone when the
        // completion comes.
        page.onComplete = [&, stream] {
            // All 100 bytes are there, so a request up to 100 is met at once and 101 is refused.
            // An HttpStream answers 0 to a request beyond its body instead.
            fits = stream->RequestData(100, 7);
            beyond = stream->RequestData(101, 7);
            EXPECT_EQ(stream->GetLength(), 100);
        };
    };
    // A missing file is not noticed when it is queued: OpenFile answers 0, and the failure comes
    // in the pass, as an error without an open before it.
    EXPECT_EQ(manager->OpenFile(&missing, folder.Path("nothing.html"), 128, 0), 0);
    EXPECT_EQ(manager->OpenFile(&missing, folder.Path("page.html"), 128, 0), -1);  // one per listener
    EXPECT_EQ(manager->OpenFile(&page, folder.Path("page.html"), 128, 0), 0);
    EXPECT_EQ(manager->OpenFile(&empty, folder.Path("empty.html"), 128, 0), 0);
    manager->Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"missing:error", "page:open", "page:complete", "empty:open",
                                             "empty:complete"}));
    EXPECT_EQ(fits, STREAM_DATA);
    EXPECT_EQ(beyond, STREAM_OUT_OF_RANGE);
    // Nothing is queued for this listener once its file has been served, so there is nothing to
    // cancel.
    EXPECT_EQ(manager->Cancel(&page), -1);
    EXPECT_EQ(manager->OpenFile(&page, folder.Path("page.html"), 128, 0), 0);  // started, so it may ask again
}

// Aborting during the open ends that one file without a completion or an error, and the same pass
// goes on to the next listener's file.
TEST_F(NetManagerTest, AnAbortFromOpenSkipsTheCompletionAndFreesTheStream) {
    folder.Write("a.html", "abc");
    Start();
    RecordingListener aborting("a", &log), next("b", &log);
    ResourceStream* seen = nullptr;
    aborting.onOpen = [&](ResourceStream* stream) {
        seen = stream;
        stream->Abort();
    };
    manager->OpenFile(&aborting, folder.Path("a.html"), 128, 0);
    manager->OpenFile(&next, folder.Path("a.html"), 128, 0);
    manager->Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"a:open", "b:open", "b:complete"}));
    char byte;
    EXPECT_EQ(seen->RequestData(1, 0), -1);  // closed once Open has returned
    EXPECT_EQ(seen->Read(&byte, 1, 1), 0);
}

TEST_F(NetManagerTest, AtMostNineFilesPerPass) {
    folder.Write("f", "1");
    Start();
    // The manager is given plain pointers to the listeners, so they are held by unique_ptr: the
    // vector may move its elements as it grows, but the listeners stay where they are.
    std::vector<std::unique_ptr<RecordingListener>> listeners;
    for (int i = 0; i < 10; ++i) {
        listeners.push_back(std::make_unique<RecordingListener>(std::to_string(i), &log));
        manager->OpenFile(listeners.back().get(), folder.Path("f"), 128, 0);
    }
    manager->Tick();
    // Two log lines per file, open and complete: nine files make 18 in the first pass, and the
    // tenth brings the total to 20 in the second.
    EXPECT_EQ(log.size(), 18u);
    manager->Tick();
    EXPECT_EQ(log.size(), 20u);
}

TEST_F(NetManagerTest, CallbacksMayCancelAndQueueDuringThePass) {
    folder.Write("f", "1");
    Start();
    RecordingListener a("a", &log), b("b", &log), c("c", &log);
    // When a completes, b is the next node of the walk, so cancelling it removes what the pass was
    // about to visit. c is queued at 200 and sorts behind everything, where a walk that simply ran
    // to the end of the queue would still reach it.
    a.onComplete = [&] {
        EXPECT_EQ(manager->Cancel(&b), 0);
        EXPECT_EQ(manager->OpenFile(&c, folder.Path("f"), 200, 0), 0);
    };
    manager->OpenFile(&a, folder.Path("f"), 128, 0);
    manager->OpenFile(&b, folder.Path("f"), 128, 0);
    manager->Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"a:open", "a:complete"}));  // b is gone, c waits its turn
    manager->Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"a:open", "a:complete", "c:open", "c:complete"}));
}

TEST_F(NetManagerTest, RequestsWithoutATransportFailAtOnceAndWaitersAreDropped) {
    Start();
    // Taken away after Start, so the manager itself is set up normally and just the transport
    // queries come back null.
    engine->server = nullptr;
    RecordingListener http("http", &log), lumo("lumo", &log), waiting("wait", &log);
    EXPECT_EQ(manager->Request(&http, u"", 128, 0), -1);
    // The private request at 100 goes before this one at 128, although it is queued later. The
    // waiter, also at 100, finds no transfer of its URL under way when its turn comes and is
    // dropped without any callback, which is why "wait" never shows up in the log.
    EXPECT_EQ(manager->Request(&http, u"http://h/", 128, 0), 0);
    EXPECT_EQ(manager->Request(&lumo, u"lumo://s/x", 100, 0), 0);
    EXPECT_EQ(manager->Request(&waiting, u"http://h/", 100, REQ_WAIT_ONLY), 0);
    manager->Tick();
    // The host answers no transport: each stream fails as it starts (the
    // private fetch ends the pass).
    EXPECT_EQ(log, (std::vector<std::string>{"lumo:open", "lumo:error"}));
    manager->Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"lumo:open", "lumo:error", "http:open", "http:error"}));
    EXPECT_EQ(manager->Cancel(&waiting), -1);  // the waiter was dropped by the pass
    EXPECT_EQ(manager->Request(&http, u"http://h/again", 128, 0), 0);
}

TEST_F(NetManagerTest, PrivateFetchesStartOnePerPassAndRequeuesWait) {
    Start();
    RecordingListener a("a", &log), b("b", &log);
    int32_t failures = 0;
    for (RecordingListener* listener : {&a, &b}) {
        // Each failure asks again: a pass that took up what was queued behind
        // its cursor would never end.
        listener->onError = [&, listener] {
            // The new request has the same priority and so goes behind the other listener's. That
            // gives a, b, a over the three passes.
            if (++failures < 100) manager->Request(listener, u"lumo://h/again", 128, 0);
        };
        manager->Request(listener, u"lumo://h/", 128, 0);
    }
    manager->Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"a:open", "a:error"}));
    manager->Tick();
    manager->Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"a:open", "a:error", "b:open", "b:error", "a:open", "a:error"}));
}

namespace {

// Files may grow to at most bytes while it lives; a write past that is short
// (EFBIG) instead of a signal.
class FileSizeLimit {
public:
    // By default SIGXFSZ ends the process, so it is ignored before the limit takes effect. Just
    // the soft limit is lowered: the hard one stays, so the destructor may raise the soft one
    // again without privileges. The limit holds for the whole process, so keep the object's life
    // down to the one write under test.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The reverse order of the constructor: the limit is lifted before the signal gets its old
    // handler back, leaving no moment in which a long write would end the process.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

}  // namespace

TEST_F(NetManagerTest, SavingTheFileFailsOnAShortWriteAndLeavesNoCopy) {
    const std::string body(10000, 'b');
    folder.Write("page.html", body);
    Start();
    RecordingListener page("page", &log);
    // They start at 1, which is neither success nor failure here, so a hook that never ran is
    // noticed.
    int32_t whole = 1, cut = 1, cutAtClose = 1;
    page.onOpen = [&](ResourceStream* stream) {
        page.onComplete = [&, stream] {
            whole = stream->SaveToFile(folder.Path("whole.html"));
            {
                // Counted in blocks of 4096, the 10000 bytes are two full blocks, ending at 8192,
                // and 1808 more. A limit of 6000 is hit within the second block, one of 9000 not
                // before the last. The braces end this limit before the next one is set, so that
                // one saves and restores the real value.
                FileSizeLimit limit(6000);
                cut = stream->SaveToFile(folder.Path("cut.html"));
            }
            FileSizeLimit limit(9000);  // only the last block, written out at the close, fails
            cutAtClose = stream->SaveToFile(folder.Path("late.html"));
        };
    };
    manager->OpenFile(&page, folder.Path("page.html"), 128, 0);
    manager->Tick();
    EXPECT_EQ(whole, 0);
    EXPECT_EQ(folder.Read("whole.html"), body);
    EXPECT_EQ(cut, -1);
    // A failed save must also remove what it had written, or a truncated page would be left under
    // the name the caller chose.
    EXPECT_FALSE(std::filesystem::exists(folder.OsPath("cut.html")));
    EXPECT_EQ(cutAtClose, -1);
    EXPECT_FALSE(std::filesystem::exists(folder.OsPath("late.html")));
}

TEST_F(NetManagerTest, EmptyingTheInstallFolderDeletesOnlyItsOwnFiles) {
    // The install folder gets one of each kind: a plain file, a subfolder with a file, a link to a
    // file and a link to a folder. Just the plain file may go; the links stay, and so does what
    // they point to.
    for (const char* made : {"outside/dir", "save/Install/sub"}) std::filesystem::create_directories(folder.OsPath(made));
    folder.Write("outside/target", "kept");
    folder.Write("outside/dir/inner", "kept");
    folder.Write("save/Install/old.sis", "x");
    folder.Write("save/Install/sub/inner", "kept");
    std::filesystem::create_symlink(folder.OsPath("outside/target"), folder.OsPath("save/Install/file-link"));
    std::filesystem::create_directory_symlink(folder.OsPath("outside/dir"), folder.OsPath("save/Install/dir-link"));
    Start();
    EXPECT_FALSE(std::filesystem::exists(folder.OsPath("save/Install/old.sis")));
    for (const char* kept : {"save/Install/sub/inner", "outside/target", "outside/dir/inner"})
        EXPECT_EQ(folder.Read(kept), "kept") << kept;
    for (const char* link : {"save/Install/file-link", "save/Install/dir-link"})
        EXPECT_TRUE(std::filesystem::is_symlink(folder.OsPath(link))) << link;
    // The manager has to go before Start replaces the engine it was created with. The pointer is
    // cleared so that TearDown cannot release it a second time should Start fail to set it.
    manager->Release();
    manager = nullptr;

    // An install folder that is a link leads elsewhere: nothing is emptied.
    std::filesystem::remove_all(folder.OsPath("save/Install"));
    // remove_all deletes links without following them, so the file in outside/dir is still there
    // for this second start to spare.
    std::filesystem::create_directory_symlink(folder.OsPath("outside/dir"), folder.OsPath("save/Install"));
    Start();
    EXPECT_EQ(folder.Read("outside/dir/inner"), "kept");
}

namespace {

// A response with this body and every other field at its default.
ScriptedTransport::Response Page(const std::string& body) {
    ScriptedTransport::Response r;
    r.body = body;
    return r;
}

}  // namespace

TEST_F(NetManagerTest, AtMostThreeTransfersAndOneStartPerPass) {
    folder.Write("f", "file");
    Start();  // the transports never answer by themselves
    std::vector<std::unique_ptr<RecordingListener>> clients;
    // All four go in at 100 and the file at 128, so the file comes last in every pass.
    for (const char* name : {"h0", "h1", "h2", "h3"}) {
        clients.push_back(std::make_unique<RecordingListener>(name, &log));
        manager->Request(clients.back().get(), ZelString(u"http://h/") + Z(name), 100, 0);
    }
    RecordingListener file("file", &log);
    manager->OpenFile(&file, folder.Path("f"), 128, 0);
    std::vector<size_t> started;
    for (int i = 0; i < 4; ++i) {
        // A pass that starts a transfer ends there, so the first three start one each and do not
        // get as far as the file. In the fourth all three places are taken: h3 is passed over, the
        // walk goes on and the file is served.
        manager->Tick();
        started.push_back(server.transports.size());
    }
    EXPECT_EQ(started, (std::vector<size_t>{1, 2, 3, 3}));
    // Behind the three, the file was served in the fourth pass.
    EXPECT_EQ(log, (Strings{"h0:open", "h1:open", "h2:open", "file:open", "file:complete"}));

    Transport(1).Answer(Page("one"));
    // The pass in which it completes reaps it and starts nothing.
    TickUntil([&] { return clients[1]->body == "one"; });
    EXPECT_EQ(server.transports.size(), 3u);
    // The place freed by h1 goes to the request that had been waiting, now one pass later.
    manager->Tick();
    EXPECT_EQ(server.transports.size(), 4u);
    EXPECT_EQ(ToUtf8(Transport(3).url), "http://h/h3");
}

TEST_F(NetManagerTest, ASecondRequestForAUrlOnItsWayIsServedByThatTransfer) {
    Start();
    server.respond = Redirecting(u"http://h/moved", 302, "http://h/page", "the page");
    RecordingListener first("first", &log), second("second", &log);
    manager->Request(&first, u"http://h/moved", 128, 0);
    manager->Tick();
    // Queued while the first request's transfer is under way, and matched by the URL asked for,
    // not the one it was redirected to. So it starts no transport of its own and still gets its
    // target file.
    manager->Download(&second, u"http://h/moved", folder.Path("copy.html"), 128, 0);
    TickUntil([&] { return !second.body.empty(); });
    // The redirect's own end is the first's alone; the page is both's.
    EXPECT_EQ(log, (Strings{"first:open", "first:complete", "first:complete", "second:open", "second:complete"}));
    EXPECT_EQ(second.body, "the page");
    EXPECT_EQ(folder.Read("copy.html"), "the page") << "a waiting download gets its file";
    EXPECT_EQ(server.transports.size(), 1u);
}

TEST_F(NetManagerTest, AWaiterWhoseTransferFailsStartsItsOwn) {
    Start();
    int answers = 0;
    // Called once per request: the first transport fails, the next one answers. The counter shows
    // that the second page comes from a new transfer.
    server.respond = [&](ScriptedTransport& t) {
        if (answers++ == 0) t.Send(NET_FAILED);
        else t.Answer(Page("second try"));
    };
    RecordingListener first("first", &log), second("second", &log);
    manager->Request(&first, u"http://h/x", 128, 0);
    manager->Request(&second, u"http://h/x", 128, 0);
    TickUntil([&] { return !second.body.empty(); });
    // The failure is reported to the first listener alone. The waiter hears nothing of it and
    // simply opens once its own transfer delivers.
    EXPECT_EQ(log, (Strings{"first:open", "first:error", "second:open", "second:complete"}));
    EXPECT_EQ(server.transports.size(), 2u);
}

TEST_F(NetManagerTest, ACachedCopyIsOpenedAsAFileOnePassLater) {
    Start();
    server.respond = [](ScriptedTransport& t) { t.Answer(Page("cached page")); };
    RecordingListener first("first", &log), second("second", &log);
    manager->Request(&first, u"http://h/p", 128, 0);
    TickUntil([&] { return !first.body.empty(); });
    // Without this pass the first transfer might still count as under way, and the next request
    // for the URL could join it instead of being looked up in the cache.
    manager->Tick();  // reaped
    log.clear();
    // The first request did not ask for the cache, yet its response was stored. The flag decides
    // whether a copy may be used, and with it this request needs no transport: one pass finds the
    // copy and the next serves it like a local file.
    manager->Request(&second, u"http://h/p", 128, REQ_USE_CACHE);
    manager->Tick();
    EXPECT_TRUE(log.empty()) << "looked up in this pass";
    manager->Tick();
    EXPECT_EQ(log, (Strings{"second:open", "second:complete"}));
    EXPECT_EQ(second.body, "cached page");
    EXPECT_EQ(second.stream->GetKind(), 1);
    EXPECT_EQ(server.transports.size(), 1u);

    // Invalidated, the copy is gone and the request goes to the server.
    manager->InvalidateCache(u"http://h/p");
    // Same listener, URL and flags as before, so the new transport can be put down to the missing
    // copy. One pass is enough here, because a failed lookup goes straight on to the server.
    manager->Request(&second, u"http://h/p", 128, REQ_USE_CACHE);
    manager->Tick();
    EXPECT_EQ(server.transports.size(), 2u);
}

TEST_F(NetManagerTest, AListenerMayAskAgainFromAFailingStart) {
    folder.Write("error.html", "sorry");
    Start();
    engine->server = nullptr;
    RecordingListener client("c", &log);
    // Neither of the results OpenFile gives in these tests, so it is plain whether the hook ran.
    int32_t again = -2;
    client.onError = [&] {
        // As the control does for its error page.
        manager->Cancel(&client);
        again = manager->OpenFile(&client, folder.Path("error.html"), 128, 0);
    };
    manager->Request(&client, u"http://h/", 128, 0);
    TickUntil([&] { return !client.body.empty(); });
    EXPECT_EQ(again, 0);
    EXPECT_EQ(client.body, "sorry");
}

TEST_F(NetManagerTest, CancelledAndAbortedTransfers) {
    Start();
    RecordingListener queued("queued", &log), started("started", &log);
    // The lower number makes this the one that starts, and a pass starts one transfer, so the
    // other is still queued when it is cancelled.
    manager->Request(&started, u"http://h/a", 100, 0);
    manager->Request(&queued, u"http://h/b", 128, 0);
    manager->Tick();
    EXPECT_EQ(manager->Cancel(&queued), 0);
    started.stream->Abort();
    manager->Tick();  // reaps the aborted stream
    // The second pass has a free place again and would start the cancelled request if it were
    // still in the queue.
    manager->Tick();
    EXPECT_EQ(server.transports.size(), 1u) << "the cancelled request never started";
    EXPECT_EQ(Transport(0).aborts, 1);
    EXPECT_EQ(log, (Strings{"started:open"}));
}

TEST_F(NetManagerTest, TheTemporaryCacheTakesResponsesWhileItIsOpen) {
    // Made here because SetUp creates no such folder.
    std::filesystem::create_directories(folder.OsPath("temp"));
    Start();
    server.respond = [](ScriptedTransport& t) { t.Answer(Page("kept")); };
    manager->OpenTempCache(folder.Path("temp"), NetManager::kCacheLimit);
    RecordingListener client("c", &log);
    manager->Request(&client, u"http://h/t", 128, 0);
    TickUntil([&] { return !client.body.empty(); });
    // "kept" is four bytes, and they count in the temporary cache alone: while that is open, the
    // response does not also go into the page cache.
    EXPECT_EQ(manager->GetCache()->GetTempSize(), 4);
    EXPECT_EQ(manager->GetCache()->GetCacheSize(), 0);
    manager->CloseTempCache();
    // Closing leaves the folder in place with its index, so the files stored in it remain listed
    // on disk.
    EXPECT_TRUE(std::filesystem::exists(folder.OsPath("temp/VekCatch.DAT")));
}
