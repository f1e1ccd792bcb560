/*
 * Runs whole requests through the manager, with fake transports in place of connections, and
 * checks the bytes sent, the listener events and the files left behind. A test makes a request,
 * calls Next to tick until its transport exists, takes the request and delivers replies or drops
 * the connection. Deliver answers 2 when a continuation is due, 1 when more data is coming and 0
 * at the end. Fetch fills the cache beforehand, so that later requests have a copy to offer,
 * resume from or fall back on.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "net/CacheEntry.h"
#include "net/FetchStream.h"
#include "net/NetFixture.h"
#include "support/PrivateServer.h"
#include "zelcore/ZelOsPath.h"

namespace {

constexpr uint32_t kDate = 0x07EA0511;  // 2026-05-17
constexpr uint32_t kTime = 1000;

// Low byte first, so Words({-1}), the reply that refuses a request, is four bytes of FF.
std::string Words(std::initializer_list<int32_t> words) {
    std::string out;
    for (int32_t v : words)
        for (int i = 0; i < 4; ++i) out += char(uint8_t(uint32_t(v) >> (8 * i)));
    return out;
}

// The first request for an ASCII path.
std::string FirstRequest(const std::string& path, uint32_t date, uint32_t time, int32_t resume) {
    // An ASCII character is one UTF-16 unit, so the byte length of path is also its unit count.
    // "dir/p.wml" gives 4 + 18 = 22 bytes and is padded to 24.
    std::string out = Words({int32_t(path.size())});
    // The braces matter: they make a string of two characters, while parentheses would mean c
    // times a zero byte.
    for (char c : path) out += std::string{c, '\0'};
    while (out.size() % 4) out += '\0';
    return out + Words({int32_t(date), int32_t(time), 0, resume, 0});
}

std::string Reply(int32_t status, int32_t part, int32_t length, const std::string& data,
                  int32_t count = PrivateServer::kDataSize) {
    return PrivateServer::Reply(status, kDate, kTime, part, length, data, count);
}

class FetchStreamTest : public NetWorld {
protected:
    void SetUp() override {
        NetWorld::SetUp();
        Start();
        // The fakes go in before a test makes its first request, so each connection shows up in
        // messages.made.
        engine->messages = &messages;
    }
    // Ticks until the next transport is made and opens it: its first request.
    FakeMessageTransport& Next() {
        // The count is taken before ticking and then serves as the index of the new transport.
        // Call this after the request but before any other tick, or it waits for one transport
        // more.
        size_t before = messages.made.size();
        TickUntil([&] { return messages.made.size() > before; }, 5);
        FakeMessageTransport& t = messages.At(before);
        EXPECT_EQ(t.Open(), 1);
        return t;
    }
    // A first fetch of url that leaves body in the cache.
    void Fetch(const char16_t* url, const std::string& body) {
        RecordingListener first("first", &log);
        manager->Request(&first, url, 128, 0);
        FakeMessageTransport& t = Next();
        t.TakeRequests();
        // The body comes as a single last part, so the fetch is over, and its copy stored, before
        // the local listener goes away.
        ASSERT_EQ(t.Deliver(Reply(0, 1, int32_t(body.size()), body)), 0);
        ASSERT_EQ(first.body, body);
        // Tests compare the whole log, so the events of this preparation are removed.
        log.clear();
    }
    std::string PartialFile(const char16_t* url) {
        CacheEntry entry;
        // Asks for the download entry of url; the path in it is then mapped to one the file system
        // functions can use.
        manager->GetCache()->LookupDownload(url, entry);
        std::string path;
        ZelOsPath::Map(entry.path, ZelOsPath::kRead, path);
        return path;
    }

    FakeMessageTransports messages;
};

TEST(FetchStreamServer, AUrlNamesItsServerOrTheConfiguredOne) {
    struct Case {
        const char16_t* url;
        bool ok;
        const char16_t* server;
        const char16_t* path;
    };
    // The scheme is matched without regard to case, and a host without a port takes that of the
    // configured server. A URL with no path behind its host, or with another scheme, goes whole to
    // the configured server. Ports run from 1 to 65535.
    const Case cases[] = {
        {u"lumo://h.example:7/a/b", true, u"h.example:7", u"a/b"},
        {u"LUMO://h/a/b", true, u"h:9000", u"a/b"},  // the configured port
        {u"lumo://h", true, u"10.0.0.7:9000", u"lumo://h"},
        {u"mailto:x@y", true, u"10.0.0.7:9000", u"mailto:x@y"},
        {u"page.wml", true, u"10.0.0.7:9000", u"page.wml"},
        {u"lumo://u@h/x", false, u"", u""},
        {u"lumo://h:0/x", false, u"", u""},
        {u"lumo://h:65536/x", false, u"", u""},
        {u"lumo://h:65535/x", true, u"h:65535", u"x"},
        {u"lumo://h:/x", false, u"", u""},
        {u"lumo://h:8x/x", false, u"", u""},
        {u"lumo:///x", false, u"", u""},
        {u"lumo://h h/x", false, u"", u""},
    };
    for (const Case& c : cases) {
        ZelString server, path;
        bool ok = FetchStream::ChooseServer(c.url, u"10.0.0.7:9000", server, path);
        EXPECT_EQ(ok, c.ok) << ToUtf8(c.url);
        // Server and path are compared only when a choice was expected and made.
        if (!ok || !c.ok) continue;
        EXPECT_EQ(ToUtf8(server), ToUtf8(c.server)) << ToUtf8(c.url);
        EXPECT_EQ(ToUtf8(path), ToUtf8(c.path)) << ToUtf8(c.url);
    }
}

TEST_F(FetchStreamTest, FetchesInPartsAndOffersTheCopyNextTime) {
    RecordingListener a("a", &log);
    manager->Request(&a, u"lumo://h:7/dir/p.wml", 128, 0);
    FakeMessageTransport& t = Next();
    EXPECT_EQ(ToUtf8(t.server), "h:7");
    EXPECT_EQ(t.kind, 2);
    EXPECT_EQ(t.TakeRequests(), (std::vector<std::string>{FirstRequest("dir/p.wml", 0, 0, 0)}));
    EXPECT_EQ(t.Deliver(Reply(0, 0, 10, "hello")), 2);
    EXPECT_EQ(a.stream->GetLength(), 10);
    // Five bytes have arrived, so the continuation asks from position 5.
    EXPECT_EQ(t.TakeRequests(), (std::vector<std::string>{Words({5, 0})}));
    EXPECT_EQ(t.Deliver(Reply(0, 1, 0, "world")), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"a:open", "a:complete"}));
    EXPECT_EQ(a.body, "helloworld");

    // The copy is offered by date and size; "current" serves it.
    RecordingListener b("b", &log);
    manager->Request(&b, u"lumo://h:7/dir/p.wml", 128, 0);
    FakeMessageTransport& u = Next();
    // The date and time come from the first reply, and 10 is the size of the stored body.
    EXPECT_EQ(u.TakeRequests(), (std::vector<std::string>{FirstRequest("dir/p.wml", kDate, kTime, 10)}));
    EXPECT_EQ(u.Deliver(Reply(1, 1, 0, "")), 0);
    EXPECT_EQ(b.body, "helloworld");
    // The complete event carries 1 when the body comes from the copy.
    EXPECT_EQ(b.completeValue, 1);

    // A client that rejects the copy has it dropped: nothing is offered next.
    RecordingListener c("c", &log), d("d", &log);
    c.completeAnswer = 1;
    manager->Request(&c, u"lumo://h:7/dir/p.wml", 128, 0);
    Next().TakeRequests();
    // The server calls the copy current, it is served, and the listener's answer of 1 then rejects
    // it.
    messages.made.back()->Deliver(Reply(1, 1, 0, ""));
    manager->Request(&d, u"lumo://h:7/dir/p.wml", 128, 0);
    EXPECT_EQ(Next().TakeRequests(), (std::vector<std::string>{FirstRequest("dir/p.wml", 0, 0, 0)}));
    // Another host's URL with the same path is another resource.
    messages.made.back()->Drop();
    RecordingListener e("e", &log);
    Fetch(u"lumo://h:8/dir/p.wml", "other");
    manager->Request(&e, u"lumo://h:7/dir/p.wml", 128, 0);
    // The copy for port 7 is gone by now, so an offer here could only come from port 8, which
    // would mean that the two share an entry.
    EXPECT_EQ(Next().TakeRequests(), (std::vector<std::string>{FirstRequest("dir/p.wml", 0, 0, 0)}));
}

TEST_F(FetchStreamTest, AResumeTakesTheHeldBytesFromTheCopy) {
    Fetch(u"x:page", "hello");
    RecordingListener a("a", &log);
    manager->Request(&a, u"x:page", 128, 0);
    FakeMessageTransport& t = Next();
    EXPECT_EQ(ToUtf8(t.server), "10.0.0.7:9000");
    EXPECT_EQ(t.TakeRequests(), (std::vector<std::string>{FirstRequest("x:page", kDate, kTime, 5)}));
    // The reply brings 6 bytes beyond the 5 held ones; the listener still gets all 11 as one body.
    EXPECT_EQ(t.Deliver(Reply(1, 1, 6, " world")), 0);
    EXPECT_EQ(a.body, "hello world");
    CacheEntry entry;
    ASSERT_TRUE(manager->GetCache()->Lookup(u"x:page", entry, 0));
    // The joined body replaces the old copy, so the next request would offer 11 bytes.
    EXPECT_EQ(entry.size, 11);
}

TEST_F(FetchStreamTest, FailuresServeTheCopyOnlyBeforeAnyData) {
    struct Case {
        const char* name;
        bool withCopy;
        std::vector<std::string> replies;  // then the connection ends
        std::string outcome;
    };
    // A copy stands in only for a refusal or a connection that ends before any reply; a damaged
    // first reply is an error even with a copy at hand. Once a part has been taken, the outcome is
    // failed rather than error, as the listener has already been told of the opening.
    const std::vector<Case> cases = {
        {"refused, a copy", true, {Words({-1})}, "complete copy"},
        {"ended before a reply, a copy", true, {}, "complete copy"},
        {"refused, no copy", false, {Words({-1})}, "error"},
        {"ended before a reply, no copy", false, {}, "error"},
        {"damaged first reply, a copy", true, {Reply(0, 1, 10, "ab", 9)}, "error"},
        {"cut after a part", true, {Reply(0, 2, 10, "ab")}, "failed"},
        {"short last part", true, {Reply(0, 0, 10, "ab"), Reply(0, 1, 0, "cd")}, "failed"},
        {"damaged later part", false, {Reply(0, 0, 10, "ab"), Reply(0, 3, 0, "cd")}, "failed"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own URL, x:casea, x:caseb and so on, so a copy made for one cannot
        // help another.
        std::u16string url = u"x:case" + std::u16string(1, char16_t(u'a' + n++));
        if (c.withCopy) Fetch(url.c_str(), "copy");
        RecordingListener a("a", &log);
        manager->Request(&a, url.c_str(), 128, 0);
        FakeMessageTransport& t = Next();
        t.TakeRequests();
        for (const std::string& r : c.replies) {
            if (t.Deliver(r) == 2) t.TakeRequests();
        }
        // Drop comes even when the session is already over. It must add no second outcome, because
        // the last log entry is the one compared.
        t.Drop();
        std::string outcome = log.back() == "a:complete" ? "complete " + a.body : log.back().substr(2);
        EXPECT_EQ(outcome, c.outcome) << c.name;
        log.clear();
        // The busy slot is free again.
        RecordingListener b("b", &log);
        // x:next has no copy, so dropping its connection must give an error. If the previous case
        // still held the slot, Next would find no transport.
        manager->Request(&b, u"x:next", 128, 0);
        Next().Drop();
        EXPECT_EQ(log.back(), "b:error") << c.name;
        log.clear();
    }
}

TEST_F(FetchStreamTest, ADownloadKeepsItsPartialFileAndResumesByteExact) {
    std::string body;
    // The pattern repeats every 23 bytes and 10000 is no multiple of 23, so each of the ten pieces
    // starts with a different letter and a misplaced one would show.
    for (int i = 0; i < 100000; ++i) body += char('a' + i % 23);
    const char16_t* url = u"lumo://h/big.bin";
    ZelString target = folder.Path("save/Install/big.bin");
    RecordingListener d("d", &log);
    manager->Download(&d, url, target, 128, REQ_NO_CACHE | REQ_KEEP_PARTIAL);
    FakeMessageTransport& t = Next();
    t.TakeRequests();
    std::vector<size_t> sizes;
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(t.Deliver(Reply(0, 2, 100000, body.substr(size_t(i) * 10000, 10000))), 1);
        sizes.push_back(size_t(std::filesystem::file_size(PartialFile(url))));
    }
    // Saved once more than 40,960 bytes came since the last save.
    EXPECT_EQ(sizes, (std::vector<size_t>{0, 0, 0, 0, 50000, 50000}));
    t.Drop();
    EXPECT_EQ(log, (std::vector<std::string>{"d:open", "d:failed"}));
    // The target appears only when the download is complete; until then the data is in the partial
    // file.
    EXPECT_FALSE(std::filesystem::exists(folder.OsPath("save/Install/big.bin")));

    manager->Download(&d, url, target, 128, REQ_NO_CACHE | REQ_KEEP_PARTIAL);
    FakeMessageTransport& u = Next();
    // 60000 bytes had come, but the offer is 50000: only what was saved counts, and the sixth part
    // is fetched again.
    EXPECT_EQ(u.TakeRequests(), (std::vector<std::string>{FirstRequest("big.bin", kDate, kTime, 50000)}));
    // Starts with the sixth piece again. The length is 50000, what remains after the resume, and
    // only the last piece is marked as part 1.
    for (int i = 5; i < 10; ++i)
        u.Deliver(Reply(1, i == 9 ? 1 : 0, 50000, body.substr(size_t(i) * 10000, 10000)));
    EXPECT_EQ(log.back(), "d:complete");
    EXPECT_EQ(folder.Read("save/Install/big.bin"), body);
    EXPECT_FALSE(std::filesystem::exists(PartialFile(url)));
}

TEST_F(FetchStreamTest, ADownloadIsNeverServedFromItsPartialFile) {
    const char16_t* url = u"lumo://h/d.bin";
    ZelString target = folder.Path("save/Install/d.bin");
    RecordingListener d("d", &log);
    manager->Download(&d, url, target, 128, REQ_NO_CACHE | REQ_KEEP_PARTIAL);
    FakeMessageTransport& t = Next();
    t.TakeRequests();
    // 50000 bytes in one part pass the save limit at once, so a partial file exists when the
    // connection drops.
    t.Deliver(Reply(0, 2, 100000, std::string(50000, 'p')));
    t.Drop();
    // Refused: the partial data is no download.
    manager->Download(&d, url, target, 128, REQ_NO_CACHE | REQ_KEEP_PARTIAL);
    FakeMessageTransport& u = Next();
    u.TakeRequests();
    u.Deliver(Words({-1}));
    // An ordinary request would be served from its copy here; a download must report the error
    // instead.
    EXPECT_EQ(log.back(), "d:error");
    EXPECT_FALSE(std::filesystem::exists(folder.OsPath("save/Install/d.bin")));
    // "Current": the partial file is the whole of it.
    manager->Download(&d, url, target, 128, REQ_NO_CACHE | REQ_KEEP_PARTIAL);
    FakeMessageTransport& v = Next();
    v.TakeRequests();
    v.Deliver(Reply(1, 1, 0, ""));
    // Here the server itself confirms the held bytes, so they become the target file although the
    // first reply had announced 100000.
    EXPECT_EQ(log.back(), "d:complete");
    EXPECT_EQ(folder.Read("save/Install/d.bin"), std::string(50000, 'p'));
    // A target that cannot be written is a failure.
    manager->Download(&d, u"lumo://h/e.bin", folder.Path("save/none/e.bin"), 128, REQ_NO_CACHE | REQ_KEEP_PARTIAL);
    FakeMessageTransport& w = Next();
    w.TakeRequests();
    w.Deliver(Reply(0, 1, 3, "abc"));
    // All the data came, yet the result is an error, because success depends on the written file.
    EXPECT_EQ(log.back(), "d:error");
}

TEST_F(FetchStreamTest, AbortsAndEndedSessionsLeaveTheNextRequestAlone) {
    RecordingListener a("a", &log), b("b", &log), c("c", &log);
    // Aborts from inside the open event, the earliest moment a client can do so.
    a.onOpen = [](ResourceStream* s) { s->Abort(); };
    manager->Request(&a, u"x:a", 128, 0);
    manager->Tick();
    EXPECT_TRUE(messages.made.empty());  // nothing connects for a client gone
    // A second abort finds nothing left to stop and answers -1, where the first one answers 0.
    EXPECT_EQ(a.stream->Abort(), -1);

    manager->Request(&b, u"x:b", 128, 0);
    FakeMessageTransport& t = Next();
    t.TakeRequests();
    // Holds its own reference, so the session outlives the abort and can still be called below.
    ZelRef<MessageSession> old = t.session;
    t.Deliver(Reply(0, 2, 10, "ab"));
    EXPECT_EQ(b.stream->Abort(), 0);
    EXPECT_TRUE(t.closed);
    EXPECT_EQ(b.stream->Abort(), -1);

    manager->Request(&c, u"x:c", 128, 0);
    FakeMessageTransport& u = Next();
    u.TakeRequests();
    // The aborted session's late calls reach nobody.
    old->OnClose();
    old->OnReply(reinterpret_cast<const uint8_t*>("zzzz"), 4);
    EXPECT_EQ(u.Deliver(Reply(0, 1, 3, "abc")), 0);
    // Neither aborted request has an entry after its open event: an abort is not reported as a
    // failure.
    EXPECT_EQ(log, (std::vector<std::string>{"a:open", "b:open", "c:open", "c:complete"}));
    EXPECT_EQ(c.body, "abc");
}

TEST_F(FetchStreamTest, DataRequestsWaitForTheBytes) {
    RecordingListener a("a", &log);
    manager->Request(&a, u"x:d", 128, 0);
    FakeMessageTransport& t = Next();
    t.TakeRequests();
    EXPECT_EQ(a.stream->RequestData(4, 9), 0);  // no total yet
    t.Deliver(Reply(0, 0, 10, "ab"));
    // The total of 10 is known now, so a wait for 11 bytes could never end and is refused at once.
    EXPECT_EQ(a.stream->RequestData(11, 9), STREAM_OUT_OF_RANGE);
    EXPECT_EQ(a.stream->RequestData(4, 9), 0);
    char buffer[4];
    // Two of the four bytes are there, but Read hands out no part of an item range that is
    // incomplete.
    EXPECT_EQ(a.stream->Read(buffer, 1, 4), 0);  // not whole yet
    t.TakeRequests();
    t.Deliver(Reply(0, 0, 0, "cd"));
    // The wait asked for 4 bytes under the cookie 9; 2 + 2 bytes fulfil it and the event brings
    // the cookie back.
    EXPECT_EQ(log.back(), "a:data 9");
    EXPECT_EQ(a.stream->Read(buffer, 1, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
}

}  // namespace
