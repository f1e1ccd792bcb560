/*
 * Drives one HttpStream at a time by hand and checks what it tells its listener, what it answers
 * its transport and what it leaves on disk. Fetch creates the stream, gives it a transport from
 * the fixture's server and starts it; the test then queues events on Last(), and Run polls until
 * the stream ends or the script runs out. Listeners write to the shared log, so its order is the
 * order of callbacks. The manager's page cache and download store carry state from one fetch to
 * the next, which the cached and resumed cases depend on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "NetFixture.h"
#include "core/PackedDateTime.h"
#include "net/CacheEntry.h"
#include "net/HttpDate.h"
#include "net/HttpStream.h"
#include "zelcore/ZelOSUtil.h"

using Strings = std::vector<std::string>;
using Response = ScriptedTransport::Response;

namespace {

constexpr const char16_t* kUrl = u"http://h/file.bin";
const char* kLastModified = "Sun, 06 Nov 1994 08:49:37 GMT";

// Streams made and started by hand on a manager over a save folder, each
// with its own scripted transport.
class HttpStreamTest : public NetWorld {
protected:
    void SetUp() override {
        NetWorld::SetUp();
        Start();
    }
    // Members are destroyed after TearDown has run, and NetWorld::TearDown releases the manager,
    // so leaving the stream to its own destructor would let it outlive the manager.
    void TearDown() override {
        stream.Reset();  // before its manager
        NetWorld::TearDown();
    }
    // A started stream; the transport is the latest the server made.
    HttpStream* Fetch(RecordingListener& listener, int32_t mode, const ZelString& url = kUrl,
                      const ZelString& target = ZelString()) {
        // Assigning here lets go of the stream of an earlier Fetch, so a test that loops has one
        // stream at a time. The listener goes in as a plain pointer and is a local of the test,
        // already gone when TearDown releases the stream.
        stream = ZelRef<HttpStream>::Adopt(HttpStream::Create(manager));
        stream->AttachTransport(engine.get());
        stream->Start(&listener, url, target, mode);
        return stream.Get();
    }
    // Needs a Fetch that got a transport: back() on an empty list is undefined. A test that takes
    // the server away can therefore use neither this nor Run.
    ScriptedTransport& Last() { return *server.transports.back(); }
    // Polls until the stream is done or the transport has nothing left.
    void Run() {
        // Poll comes first, so a finished stream ends the loop even when events are still queued.
        // The limit of 1000 turns makes a stream that hangs fail its test's expectations instead
        // of blocking the run.
        for (int i = 0; i < 1000 && !stream->Poll() && !Last().IsIdle(); ++i) {
        }
    }
    // The stream's first answer to code.
    int32_t AnswerTo(int32_t code) const {
        // The first match counts: a download answered 412 and then 200 has two status answers, and
        // the one to the 412 is returned. -100 stands for "no such code was answered".
        for (const auto& [c, answer] : server.transports.back()->answers)
            if (c == code) return answer;
        return -100;
    }
    // The download store's partial file of url, holding bytes, recorded
    // with the date of kLastModified.
    std::string WritePartial(const std::string& bytes) {
        // The lookup's result is ignored because the entry's path is filled in even when no
        // download of kUrl is recorded yet, and that path is where the bytes have to go. The date
        // is set after writing, since writing changes a file's modification time. AddDownload
        // comes last, when the file has its final size and date.
        CacheEntry entry;
        manager->LookupDownload(kUrl, entry);
        std::string os = OsPath(entry.path);
        std::ofstream(os, std::ios::binary) << bytes;
        ZELDATETIME date;
        ParseHttpDate(Z(kLastModified), &date);
        ZelOSUtil::SetPathDateTime(entry.path, &date);
        PackedDateTime packed(date);
        manager->AddDownload(kUrl, &packed);
        return os;
    }

    // The partial file of kUrl as it is now.
    std::string Partial() {
        // Reads the disk, not the stream, so calling it inside a data callback shows what would
        // survive if the transfer broke off at that moment.
        CacheEntry entry;
        manager->LookupDownload(kUrl, entry);
        return TempFolder::ReadFile(OsPath(entry.path));
    }
    static std::string OsPath(const ZelString& path) {
        // The manager's paths are separated by backslashes, which the standard file functions used
        // here would take as part of a name.
        std::string os = ToUtf8(path);
        for (char& c : os) c = c == '\\' ? '/' : c;
        return os;
    }

    ZelRef<HttpStream> stream;
};

// Repeats 26 consecutive characters, so a piece that is lost, doubled or out of place changes the
// comparison. Starting at 'a', index 26 is 'a' again. Starting at 'k' the codes run from 107 to
// 132, past 'z' and past ASCII, so those bodies also test bytes above 127.
std::string Body(size_t n, char from = 'a') {
    std::string s(n, ' ');
    for (size_t i = 0; i < n; ++i) s[i] = char(from + i % 26);
    return s;
}

}  // namespace

TEST_F(HttpStreamTest, APlainFetchConsumesWhatItMustAndPassesOnTheRest) {
    RecordingListener client("c", &log);
    std::vector<std::pair<int32_t, int32_t>> progress;
    // Both numbers are sampled during the callback because the length is back to 0 once the
    // completion has been delivered.
    client.onNet = [&](TransportEvent& e) {
        if (e.code == NET_DATA) progress.emplace_back(stream->GetReceived(), stream->GetLength());
    };
    Fetch(client, HttpStream::kPlain);
    Response r;
    r.headers = "Content-Type: text/html\r\nLast-Modified: " + std::string(kLastModified) + "\r\n";
    r.body = "hello world!";
    // Twelve bytes in three pieces arrive as 4, 8 and 12: the received count is a running total,
    // while the length stays at what was announced.
    r.pieces = 3;
    r.announced = 2000000000;  // a claim only: nothing is reserved for it
    Last().Answer(r);
    // A second completion, queued behind the one Answer scripted. The stream is done before it
    // would be delivered, so it is what keeps the transport from being idle at the end, and a
    // stream that still listened would log a second "c:complete".
    Last().Send(NET_COMPLETE, 0, "again", 5);
    Run();
    EXPECT_EQ(log, (Strings{"c:open", "c:complete"}));
    EXPECT_EQ(client.body, "hello world!");
    // NET_COMPLETE is missing from this list because it reaches the listener as STREAM_COMPLETE,
    // which goes to the log instead.
    EXPECT_EQ(client.events, (std::vector<int32_t>{NET_STAGE_1, NET_STAGE_2, NET_ASK_POST, NET_BUILD_HEADERS,
                                                    NET_HTTP_STATUS, NET_RESPONSE_HEADERS, NET_DATA, NET_DATA,
                                                    NET_DATA}));
    EXPECT_EQ(progress, (std::vector<std::pair<int32_t, int32_t>>{{4, 2000000000}, {8, 2000000000}, {12, 2000000000}}));
    ZELDATETIME date;
    ASSERT_EQ(stream->GetDateTime(&date), 0);
    EXPECT_EQ(date.year, 1994);
    EXPECT_EQ(date.second, 37);
    EXPECT_TRUE(stream->Poll());
    // Done: the transport is let alone and its later events are not heard.
    EXPECT_FALSE(Last().IsIdle());
    EXPECT_EQ(Last().aborts, 0);
    EXPECT_EQ(stream->GetLength(), 0) << "the body is dropped after the completion";
}

TEST_F(HttpStreamTest, UnknownCodesAndStatusesAreTheListenersToAnswer) {
    RecordingListener client("c", &log);
    // The values are arbitrary but differ from the 0 the listener gives by default, so an answer
    // of 7 or 9 at the transport proves that the listener's result was handed back.
    client.answers = {{NET_HTTP_STATUS, 7}, {0x130000, 9}};
    Fetch(client, HttpStream::kPlain);
    // Send queues just these events, with no completion after them, so Run stops when the
    // transport is idle. The stream itself answers 0 to 404 and 412; 500 goes to the listener and
    // comes back as 7. In download mode a 412 is answered differently, see Downloads.
    for (int32_t status : {404, 500, 412}) Last().Send(NET_HTTP_STATUS, status);
    Last().Send(0x130000);
    Run();
    EXPECT_EQ(Last().answers, (std::vector<std::pair<int32_t, int32_t>>{
                                  {NET_HTTP_STATUS, 0}, {NET_HTTP_STATUS, 7}, {NET_HTTP_STATUS, 0}, {0x130000, 9}}));
    EXPECT_EQ(client.events, (std::vector<int32_t>{NET_HTTP_STATUS, 0x130000})) << "404 and 412 are not passed on";
}

TEST_F(HttpStreamTest, FailuresEndTheStreamOnce) {
    for (int32_t code : {NET_FAILED, NET_CONNECTION_LOST}) {
        SCOPED_TRACE(code);
        log.clear();
        RecordingListener client("c", &log);
        Fetch(client, HttpStream::kPlain);
        // An announced length of 10 with 5 bytes received puts the failure in the middle of the
        // body. The completion queued after it would look like a success if the stream still
        // listened.
        Last().Send(NET_RESPONSE_START, 200, {}, 10);
        Last().Send(NET_DATA, 0, "12345", 5);
        Last().Send(code);
        Last().Send(NET_COMPLETE, 0, "1234567890", 10);
        Run();
        EXPECT_EQ(log, (Strings{"c:open", "c:error"}));
        EXPECT_TRUE(stream->Poll());
        // What had arrived is dropped with the failure, and the transport is aborted exactly once
        // by the stream itself.
        EXPECT_EQ(stream->GetReceived(), 0);
        EXPECT_EQ(Last().aborts, 1);
    }
}

TEST_F(HttpStreamTest, AnEmptyBodyCompletesAndReadsNothing) {
    RecordingListener client("c", &log);
    // Starts at -1 so that a hook that did not run cannot pass for a read of 0.
    int32_t empty = -1;
    client.onComplete = [&] {
        char byte;
        // Read takes an item size and an item count, and the length is passed as the size. Asking
        // for one item of an empty body has to give 0 items, not 1.
        empty = stream->Read(&byte, stream->GetLength(), 1);
    };
    Fetch(client, HttpStream::kPlain);
    Last().Send(NET_RESPONSE_START, 204, {}, -1);  // announced as "none"
    Last().Send(NET_COMPLETE, 0, {}, 0);
    Run();
    EXPECT_EQ(log, (Strings{"c:open", "c:complete"}));
    EXPECT_EQ(empty, 0);
}

TEST_F(HttpStreamTest, ABodyOverTheCapFailsBeforeAByteIsCopied) {
    RecordingListener client("c", &log);
    Fetch(client, HttpStream::kPlain);
    // No length is announced, so the limit has to be applied to the size the data event claims,
    // before memory is reserved or copied.
    Last().Send(NET_RESPONSE_START, 200, {}, 0);
    Last().Send(NET_DATA, 0, "x", HttpStream::kMaxBody + 1);  // more than the pointer holds: must not be read
    Run();
    EXPECT_EQ(log, (Strings{"c:open", "c:error"}));
}

TEST_F(HttpStreamTest, ReadSeekAndDeferredDataRequests) {
    RecordingListener client("c", &log);
    std::vector<int32_t> answers;
    std::string read;
    // Nothing has arrived at the open, so both requests are answered 0 and deferred. One is
    // remembered at a time: the 5 bytes of the first event do not reach 9, the 10 of the second
    // do, and the listener gets the cookie 22 while 11 is never reported.
    client.onOpen = [&](ResourceStream* s) {
        answers.push_back(s->RequestData(8, 11));
        answers.push_back(s->RequestData(9, 22));  // replaces the first
    };
    client.onComplete = [&] {
        char buffer[16] = {};
        // On ten bytes, three back from the end is 7; reading five items of one byte from there
        // gives the 3 that are left, "789". From the start, five items of two bytes take all ten,
        // and the result counts items, not bytes. Size 0 gives 0. Seeks are clamped to the body,
        // so 100 lands on 10 and -100 from there on 0.
        stream->Seek(-3, ZelStream::kSeekEnd);
        answers.push_back(stream->Tell());
        answers.push_back(stream->Read(buffer, 1, 5));
        read.assign(buffer, 3);
        stream->Seek(0, ZelStream::kSeekSet);
        answers.push_back(stream->Read(buffer, 2, 5));
        answers.push_back(stream->Read(buffer, 0, 5));
        stream->Seek(100, ZelStream::kSeekSet);
        answers.push_back(stream->Tell());
        stream->Seek(-100, ZelStream::kSeekCur);
        answers.push_back(stream->Tell());
        answers.push_back(stream->RequestData(10, 0));
        answers.push_back(stream->RequestData(11, 0));  // never out of range
    };
    Fetch(client, HttpStream::kPlain);
    Last().Send(NET_RESPONSE_START, 200, {}, 0);
    // Each data event carries the body from its start with the total so far, not just the new
    // bytes. After 5 and then 10 the body is 10 bytes long, not 15.
    Last().Send(NET_DATA, 0, "01234", 5);
    Last().Send(NET_DATA, 0, "0123456789", 10);
    Last().Send(NET_COMPLETE, 0, "0123456789", 10);
    Run();
    EXPECT_EQ(log, (Strings{"c:open", "c:data 22", "c:complete"}));
    EXPECT_EQ(answers, (std::vector<int32_t>{0, 0, 7, 3, 5, 0, 10, 0, STREAM_DATA, 0}));
    EXPECT_EQ(read, "789");
}

TEST_F(HttpStreamTest, TheCachedModeStoresFresh200sAndServesTheCopyOnA304) {
    struct Case {
        int32_t status;
        bool stored;
    } cases[] = {{200, true}, {404, false}, {500, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        ZelString url = ZelString(u"http://h/page") + ZelString(c.status, 1);
        RecordingListener first("first", &log);
        Fetch(first, HttpStream::kCached, url);
        Response r;
        r.status = c.status;
        r.headers = "Last-Modified: " + std::string(kLastModified) + "\r\n";
        r.body = "<html>" + std::to_string(c.status) + "</html>";
        Last().Answer(r);
        Run();
        // Error pages still reach the listener in full; the status decides just whether a copy is
        // kept.
        EXPECT_EQ(first.body, r.body);
        EXPECT_EQ(Last().requestHeaders, Strings{""}) << "nothing to revalidate yet";
        CacheEntry entry;
        EXPECT_EQ(manager->GetCache()->Lookup(url, entry, 0), c.stored ? 1 : 0);
        if (!c.stored) continue;
        EXPECT_EQ(entry.date.year, 1994);

        log.clear();
        RecordingListener second("second", &log);
        // The same URL again, now with a stored copy: the request asks for changes since the
        // copy's date, and on the 304 the stream completes with the stored body and aborts the
        // transport itself.
        Fetch(second, HttpStream::kCached, url);
        Response notModified;
        notModified.status = 304;
        Last().Answer(notModified);
        Run();
        EXPECT_EQ(Last().requestHeaders, Strings{"\r\nIf-Modified-Since: " + std::string(kLastModified)});
        EXPECT_EQ(log, (Strings{"second:open", "second:complete"}));
        EXPECT_EQ(second.body, r.body);
        EXPECT_TRUE(stream->Poll()) << "done without a completion of the transport";
        EXPECT_EQ(Last().aborts, 1);
    }
}

TEST_F(HttpStreamTest, ARedirectsOwnResponseIsNeitherStoredNorTheBody) {
    RecordingListener client("c", &log);
    // Set before Fetch, so that the script is in place when the transport sends its first request.
    server.respond = Redirecting(u"http://h/old", 301, "http://h/new", "the new page");
    Fetch(client, HttpStream::kCached, u"http://h/old");
    Run();
    // The listener hears the redirect's end (and reads nothing), then the page.
    EXPECT_EQ(log, (Strings{"c:open", "c:complete", "c:complete"}));
    EXPECT_EQ(client.body, "the new page");
    EXPECT_TRUE(stream->Poll());
    CacheEntry entry;
    // The page is stored under the URL that was asked for, not the one redirected to. "the new
    // page" is 12 bytes, so the size shows that the redirect's own response left no entry in its
    // place.
    ASSERT_EQ(manager->GetCache()->Lookup(u"http://h/old", entry, 0), 1);
    EXPECT_EQ(entry.size, 12);
}

TEST_F(HttpStreamTest, Downloads) {
    const std::string partial = Body(1000);
    const std::string rest = Body(500, 'A');
    const std::string whole = Body(1500, 'k');
    // A resumed request names the partial file's date and asks for the bytes from its size on,
    // here 1000. A server whose file has changed since that date answers 412 instead of sending a
    // tail that does not fit.
    const std::string range = "\r\nIf-Unmodified-Since: " + std::string(kLastModified) + "\r\nRange: bytes=1000-";
    struct Case {
        const char* name;
        bool resumed;                  // a partial file of 1000 bytes is there
        std::vector<Response> answers;  // one per request the transport sends
        Strings headers;               // what each request carried
        Strings log;
        std::string target;            // empty: none written
        // -100 here means that the answer is not checked.
        int32_t statusAnswer;          // the stream's answer to the first status
        bool partialKept;
    };
    auto answer = [](int32_t status, const std::string& body, int32_t announced = -1) {
        Response r;
        r.status = status;
        r.body = body;
        r.pieces = 2;
        r.announced = announced;
        return r;
    };
    // The 412 is answered 3 and the transport sends a second request, this time without the range.
    // The 416 is answered 1: nothing is left to fetch, so the partial file becomes the target.
    // After the 404 and the 500 the partial file stays for a later attempt and no target is
    // written.
    const Case cases[] = {
        {"fresh", false, {answer(200, whole)}, {""}, {"c:open", "c:complete"}, whole, -100, false},
        {"resumed", true, {answer(206, rest)}, {range}, {"c:open", "c:complete"}, partial + rest, -100, false},
        // Without a length (chunked): the resumed part stays in place.
        {"resumed, no length", true, {answer(206, rest, 0)}, {range}, {"c:open", "c:complete"}, partial + rest, -100,
         false},
        {"412 starts over", true, {answer(412, ""), answer(200, whole)}, {range, ""}, {"c:open", "c:complete"}, whole,
         3, false},
        {"200 to a range starts over", true, {answer(200, whole)}, {range}, {"c:open", "c:complete"}, whole, -100,
         false},
        {"416: the partial file is whole", true, {answer(416, "")}, {range}, {"c:open", "c:complete"}, partial, 1,
         false},
        {"404 is no download", true, {answer(404, "not found")}, {range}, {"c:open", "c:error"}, "", 0, true},
        {"500 is no download", true, {answer(500, "oops")}, {range}, {"c:open", "c:error"}, "", -100, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        std::string partialFile = c.resumed ? WritePartial(partial) : "";
        size_t request = 0;
        // Called once per request, so a case with two answers scripts a restart on the same
        // transport. When the answers run out, a further request gets none, but it would still
        // show in requestHeaders.
        server.respond = [&](ScriptedTransport& t) {
            if (request < c.answers.size()) t.Answer(c.answers[request++]);
        };
        // A target of its own for each case: the folder is shared, and a file left by an earlier
        // case would defeat the check that none was written.
        std::string target = "target" + std::to_string(n++) + ".bin";
        RecordingListener client("c", &log);
        Fetch(client, HttpStream::kDownload, kUrl, folder.Path(target));
        Run();
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(Last().requestHeaders, c.headers);
        EXPECT_EQ(folder.Read(target), c.target);
        // Reading a missing file gives an empty string too, so this tells "no target" from "an
        // empty target".
        EXPECT_EQ(std::filesystem::exists(folder.OsPath(target)), !c.target.empty());
        if (c.statusAnswer != -100) {
            EXPECT_EQ(AnswerTo(NET_HTTP_STATUS), c.statusAnswer);
        }
        CacheEntry entry;
        EXPECT_EQ(manager->LookupDownload(kUrl, entry), c.partialKept ? 1 : 0);
        if (c.partialKept) {
            EXPECT_EQ(TempFolder::ReadFile(partialFile), partial);
        }
        EXPECT_TRUE(stream->Poll()) << "the stream ends";
        // Forgets the partial file that the 404 and 500 cases keep, so that the next case starts
        // with a clean store.
        manager->RemoveDownload(kUrl);
    }
}

TEST_F(HttpStreamTest, AnInterruptedDownloadKeepsWhatArrivedForTheNextResume) {
    RecordingListener client("c", &log);
    Strings partials;
    client.onNet = [&](TransportEvent& e) {
        if (e.code == NET_DATA) partials.push_back(Partial());
    };
    Fetch(client, HttpStream::kDownload, kUrl, folder.Path("t.bin"));
    Last().Send(NET_RESPONSE_START, 200, {}, 100);
    Last().Send(NET_DATA, 0, "abcd", 4);
    // Eight bytes in total, four of them new. The partial file must then hold 8 bytes; adding the
    // whole event to it would make 12.
    Last().Send(NET_DATA, 0, "abcdefgh", 8);
    Last().Send(NET_CONNECTION_LOST);
    Run();
    EXPECT_EQ(log, (Strings{"c:open", "c:error"}));
    EXPECT_EQ(partials, (Strings{"abcd", "abcdefgh"}));
    CacheEntry entry;
    EXPECT_EQ(manager->LookupDownload(kUrl, entry), 1);
    EXPECT_EQ(entry.size, 8);
    EXPECT_FALSE(std::filesystem::exists(folder.OsPath("t.bin")));

    log.clear();
    // The second fetch takes its starting point from the store: 8 bytes are recorded, so it asks
    // for "bytes=8-" and the two bytes of the 206 complete the ten.
    Fetch(client, HttpStream::kDownload, kUrl, folder.Path("t.bin"));
    Response rest;
    rest.status = 206;
    rest.body = "ij";
    Last().Answer(rest);
    Run();
    EXPECT_EQ(log, (Strings{"c:open", "c:complete"}));
    EXPECT_NE(Last().requestHeaders.at(0).find("\r\nRange: bytes=8-"), std::string::npos);
    EXPECT_EQ(folder.Read("t.bin"), "abcdefghij");
}

// An abort is silent: neither a completion nor an error follows it, whichever callback it comes
// from. Aborting from the completion adds nothing to the log either, although the listener goes on
// to read the stream after its hook.
TEST_F(HttpStreamTest, AbortFromInsideAnyCallback) {
    // 0: from OnStreamOpen; 1: from the completion; else from that event.
    const int32_t places[] = {0, NET_STAGE_1, NET_ASK_POST, NET_BUILD_HEADERS, NET_HTTP_STATUS, NET_RESPONSE_HEADERS,
                              NET_DATA, 1};
    for (int32_t place : places) {
        SCOPED_TRACE(place);
        log.clear();
        RecordingListener client("c", &log);
        client.onOpen = [&](ResourceStream* s) {
            if (place == 0) s->Abort();
        };
        client.onNet = [&](TransportEvent& e) {
            if (e.code == place) stream->Abort();
        };
        client.onComplete = [&] {
            if (place == 1) stream->Abort();
        };
        // Start reports the open before it returns, so for place 0 the abort has already happened
        // here and the answer queued below is never played.
        Fetch(client, HttpStream::kCached);
        Response r;
        r.body = "body";
        Last().Answer(r);
        Run();
        EXPECT_TRUE(stream->Poll());
        EXPECT_EQ(log, (place == 1 ? Strings{"c:open", "c:complete"} : Strings{"c:open"}));
        EXPECT_EQ(Last().opens, place == 0 ? 0 : 1) << "aborted before the transport opened";
        if (place > 1) {
            EXPECT_EQ(Last().aborts, 1);
        }
    }
}

TEST_F(HttpStreamTest, TheStreamMayBeLetGoFromInsideItsOwnCallback) {
    RecordingListener client("c", &log);
    // After this hook the listener still calls GetLength and Read through its own plain pointer,
    // so the stream has to live until the callback has returned, even with the fixture's reference
    // gone.
    client.onComplete = [&] {
        stream->Destroy();
        stream.Reset();  // the last reference but the one the call holds
    };
    Fetch(client, HttpStream::kCached);
    Response r;
    r.body = "x";
    Last().Answer(r);
    // Polls the transport directly, because Run goes through the stream reference that the
    // callback empties.
    for (int i = 0; i < 100 && stream; ++i) Last().Poll();
    EXPECT_FALSE(stream);
    EXPECT_EQ(log, (Strings{"c:open", "c:complete"}));
}

TEST_F(HttpStreamTest, WithoutATransportTheStartFails) {
    // The engine now answers the transport query with null. Start reports both the open and the
    // error itself, so the stream is done before any polling.
    engine->server = nullptr;
    RecordingListener client("c", &log);
    EXPECT_EQ(Fetch(client, HttpStream::kPlain)->Poll(), true);
    EXPECT_EQ(log, (Strings{"c:open", "c:error"}));
}
