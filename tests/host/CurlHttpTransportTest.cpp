/*
 * Checks the HTTP transport from its listener's side, against a shared nginx and against servers
 * that play back scripted bytes. A test sets up a Recorder, opens a URL with it and polls; the
 * transport calls the recorder from inside Poll, and the recorder answers and stores each call as
 * an Event. The tests then compare the stored order of calls, the texts copied from them and, with
 * scripted servers, the exact request received. The recorder is handed over as a plain pointer, so
 * it has to outlive the transport's polling or be detached first. Time-outs are tested on a clock
 * moved by hand, while the polling loops are bounded by real time.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/host/ByteBuffer.h"
#include "core/host/NetCodes.h"
#include "host/CurlHttpTransport.h"
#include "support/NginxServer.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestSupport.h"
#include "zelcore/ZelOSUtil.h"
#include "zelcore/ZelRef.h"

namespace {

using Reply = ScriptedHttpServer::Reply;
using Transport = ZelRef<CurlHttpTransport>;

// An unlisted code becomes "?" and its number, so an unexpected call shows up in a failed
// comparison of traces instead of vanishing.
std::string Name(int32_t code) {
    switch (code) {
        case NET_STAGE_1: return "STAGE_1";
        case NET_STAGE_2: return "STAGE_2";
        case NET_RESPONSE_START: return "START";
        case NET_COMPLETE: return "COMPLETE";
        case NET_FAILED: return "FAILED";
        case NET_CONNECTION_LOST: return "LOST";
        case NET_DATA: return "DATA";
        case NET_ASK_POST: return "ASK_POST";
        case NET_BUILD_HEADERS: return "BUILD_HEADERS";
        case NET_GET_BODY: return "GET_BODY";
        case NET_RESPONSE_HEADERS: return "HEADERS";
        case NET_REDIRECT: return "REDIRECT";
        case NET_HTTP_STATUS: return "STATUS";
        default: return "?" + std::to_string(code);
    }
}

// Keeps the low byte of each unit, so a header byte E9 held as one unit comes back as the single
// byte E9, where UTF-8 would give two. A unit above FF would lose its upper part, so this suits
// header blocks but not URLs.
std::string Latin1(const ZelString& s) {
    std::string out;
    for (int32_t i = 0; i < s.GetLength(); ++i) out += char(*s.GetAt(i) & 0xFF);
    return out;
}

// One call as the listener saw it. The text is a copy made during the call, while data, for a
// body, still points into the transport's memory and is only as good as that memory.
struct Event {
    int32_t code;
    intptr_t data;  // the status, or the body's place, where the event has one
    intptr_t size;
    std::string text;  // body bytes, the header block (one byte per unit) or the URL
    // The recorder's poll count when the call came. Calls made within one Poll share a number as
    // long as the loop raises the count before polling.
    int poll;
};

// A listener that records every call and answers as told; a hook may act
// inside the call (abort, detach, release) and choose the answer.
class Recorder : public TransportListener {
public:
    virtual ~Recorder() = default;
    // Bodies up to 4194304 bytes are copied into the event. The 3145728 bytes of big.bin fit, so
    // each of its DATA events carries its text; a longer body leaves the text empty and only its
    // place and size are kept.
    static constexpr intptr_t kKeptBody = 4 << 20;

    // The answer to ASK_POST: 0 gives a GET, 1 a POST, for which the transport then asks the body
    // with GET_BODY.
    int32_t post = 0;
    std::string lines;          // the header text appended at BUILD_HEADERS
    std::string body;           // written at GET_BODY
    std::optional<int32_t> bodyLength;  // the length given at GET_BODY; none: the body's
    std::vector<int32_t> statusAnswers;  // answers to STATUS in turn; 0 after them
    // Runs last in each call, after the event is stored, and may overwrite the answer chosen so
    // far.
    std::function<void(const Event&, int32_t& answer)> hook;
    std::vector<Event> events;
    // Raised by the polling loop, not by the recorder; a loop that leaves it alone gives all its
    // events the same number.
    int poll = 0;

    // True once nothing more is expected: after FAILED or LOST, or after a COMPLETE that does not
    // merely close a redirect.
    bool Ended() const { return m_ended; }

    // The meaning of data and size depends on the code: a string to read or change, a buffer to
    // fill, an address with a length, or plain numbers. Each case therefore casts for itself, and
    // the answer stays 0 unless a case or the hook sets it.
    int32_t OnTransportEvent(int32_t code, intptr_t data, intptr_t size) override {
        // Data and size start at 0 and are copied only for the codes that carry numbers or a body.
        // For the others they are addresses of the transport's own objects, of no use after the
        // call.
        Event e{code, 0, 0, {}, poll};
        int32_t answer = 0;
        switch (code) {
            case NET_ASK_POST:
                answer = post;
                // A new request begins here, so its COMPLETE counts as the end again. Without this
                // reset a followed redirect would never end for the recorder, and Drive would run
                // into its time limit.
                m_redirected = false;
                break;
            // The string already belongs to the request being composed, so the lines are appended
            // and not assigned.
            case NET_BUILD_HEADERS:
                *reinterpret_cast<ZelString*>(data) += Z(lines);
                break;
            case NET_GET_BODY: {
                // Both arguments are outputs here: data is the buffer to fill, size the address of
                // the length. A length that disagrees with the buffer shows how the transport
                // limits it: 3 for "a=1&b=2" sends "a=1", 99 for "a=1" sends its three bytes, and
                // -5 sends none.
                auto* out = reinterpret_cast<ByteBuffer*>(data);
                out->WriteBytes(body.data(), int32_t(body.size()), false);
                *reinterpret_cast<int32_t*>(size) = bodyLength.value_or(int32_t(body.size()));
                break;
            }
            case NET_HTTP_STATUS:
                e.data = data;
                // The count runs on across resends and redirects, so {3} answers the first
                // response with 3 and the following ones with 0.
                if (m_statusCount < statusAnswers.size()) answer = statusAnswers[m_statusCount];
                ++m_statusCount;
                break;
            case NET_RESPONSE_HEADERS:
                e.text = Latin1(*reinterpret_cast<ZelString*>(data));
                break;
            case NET_REDIRECT:
                // An address is kept as UTF-8, unlike the header block, whose units stand for
                // single bytes.
                e.text = ToUtf8(*reinterpret_cast<ZelString*>(data));
                m_redirected = true;
                break;
            case NET_RESPONSE_START:
                e.data = data;
                e.size = size;
                break;
            case NET_DATA:
            case NET_COMPLETE:
                e.data = data;
                e.size = size;
                // Copying every cumulative body of a huge one would take long.
                if (size <= kKeptBody) e.text.assign(reinterpret_cast<const char*>(data), size_t(size));
                // A followed redirect closes its own response with an empty COMPLETE before the
                // next request starts. With /dir/old, REDIRECT sets the flag, COMPLETE 0 is passed
                // over, ASK_POST clears the flag and COMPLETE 6 ends the fetch.
                if (code == NET_COMPLETE && !m_redirected) m_ended = true;
                break;
            case NET_FAILED:
            case NET_CONNECTION_LOST:
                // This holds with a redirect pending as well: a refused one is followed by FAILED,
                // with no COMPLETE between them.
                m_ended = true;
                break;
        }
        // Stored before the hook runs, so the call is on record even if the hook aborts or
        // releases the transport. The hook gets a reference into the vector, which holds only
        // until the next event is added.
        events.push_back(e);
        if (hook) hook(events.back(), answer);
        return answer;
    }

    // The calls as short texts; a run of DATA shows once.
    std::vector<std::string> Trace() const {
        std::vector<std::string> out;
        for (const Event& e : events) {
            std::string t = Name(e.code);
            if (e.code == NET_HTTP_STATUS) t += " " + std::to_string(e.data);
            if (e.code == NET_RESPONSE_START) t += " " + std::to_string(e.data) + " " + std::to_string(e.size);
            if (e.code == NET_COMPLETE) t += " " + std::to_string(e.size);
            if (e.code == NET_REDIRECT) t += " " + e.text;
            // How many DATA calls come depends on how the bytes arrive, so neither their number
            // nor their sizes may enter the trace. Only neighbours are folded: a DATA after some
            // other event shows again.
            if (e.code == NET_DATA && !out.empty() && out.back() == "DATA") continue;
            out.push_back(t);
        }
        return out;
    }
    // Searches from the end, so after a redirect or a resend it gives the latest response's event.
    // Null means the call never came, which some tests check for. The pointer goes into events and
    // is invalid once another event is recorded.
    const Event* Last(int32_t code) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->code == code) return &*it;
        return nullptr;
    }

private:
    // STATUS calls so far, which is also the index of the next entry in statusAnswers.
    size_t m_statusCount = 0;
    // Set from REDIRECT until the next ASK_POST.
    bool m_redirected = false;
    bool m_ended = false;
};

// Create returns an object whose reference the caller owns; Adopt takes that one over, so the
// transport goes away with the last Transport that holds it.
Transport NewTransport(const std::string& caFile = "") { return Transport::Adopt(CurlHttpTransport::Create(caFile)); }

// Polls until the request ended for the recorder, or for polls rounds when
// given (a request that went silent), within a bound of real time.
void Drive(CurlHttpTransport* t, Recorder& r, int polls = -1) {
    // Real time and not the transport's clock, so the bound also holds while a FakeClock stands
    // still.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // With a count given, the rounds go on even after the request has ended; without one, the loop
    // stops at the recorder's end. Running out of time is not reported here and shows only in the
    // caller's checks.
    for (int i = 0; (polls < 0 ? !r.Ended() : i < polls) && std::chrono::steady_clock::now() < deadline; ++i) {
        // Raised before Poll, so events of the first round carry 1 and a comparison can start from
        // 0.
        ++r.poll;
        t->Poll();
        usleep(200);
    }
}

// Fetches the URL and gives the recorder.
std::unique_ptr<Recorder> Fetch(const std::string& url, std::unique_ptr<Recorder> r = std::make_unique<Recorder>(),
                                const std::string& caFile = "") {
    // The transport is gone when this returns while the recorder lives on. Callers may read the
    // text of its events but no longer the body addresses in data.
    Transport t = NewTransport(caFile);
    t->Open(r.get(), Z(url));
    Drive(t.Get(), *r);
    return r;
}

// The transport's clock, moved by hand.
std::atomic<uint64_t> g_now{0};
// SetClock takes a plain function, which cannot carry state, so the time sits in a global.
uint64_t FakeNow() { return g_now; }
// Puts the hand-moved clock in place for one scope and takes it off again at the end, so later
// tests run on the normal clock. Create it before the transport, so that all the times the
// transport compares come from the same clock.
struct FakeClock {
    FakeClock() {
        // Set anew each time, so that what an earlier test added does not carry over.
        g_now = 5000000;
        ZelOSUtil::SetClock(&FakeNow);
    }
    ~FakeClock() { ZelOSUtil::SetClock(nullptr); }
    void Advance(uint64_t ms) { g_now += ms; }
};

const std::string kPage = "<html><head><title>T</title></head><body>hello</body></html>\n";

// One nginx serves all tests of the fixture. Its files and locations are laid down before Start,
// so a test that needs another page adds it in SetUpTestSuite and leaves the shared ones as they
// are.
class CurlHttpTransportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_nginx = new NginxServer();
        s_nginx->WriteFile("page.html", kPage);
        // Past the room taken for an announced body, so that the body grows.
        std::string big(3 << 20, '\0');
        // The second term breaks the pattern of 256 bytes that i * 7 alone would repeat: byte 0 is
        // 0, but byte 256 is 1792 + 1 = 1793, stored as 1. A piece that is shifted or delivered
        // twice thus compares unequal.
        for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7 + i / 251);
        s_big = big;
        s_nginx->WriteFile("big.bin", big);
        s_nginx->WriteFile("dir/sub/target.html", "target");
        s_nginx->WriteFile("other.html", "other");
        // The target has no leading slash, so it must be resolved against /dir/ and give
        // /dir/sub/target.html.
        s_nginx->AddConfig("location = /dir/old { return 302 sub/target.html; }");
        s_nginx->AddConfig("location = /loop { return 302 /loop; }");
        s_nginx->AddConfig("location = /post { return 302 /page.html; }");
        // The reply repeats the request's Cookie header in brackets, which shows what was sent.
        // The set-cookie name is in lower case on purpose, to be put into its usual case by the
        // transport.
        s_nginx->AddConfig(
            "location = /cookie { default_type text/plain; add_header set-cookie \"sid=abc; Path=/; HttpOnly\";"
            " return 200 \"[$http_cookie]\"; }");
        // The echo directives exist only with this module, and nginx refuses to start on unknown
        // ones. So the location is added only when the module can be read, and s_echo lets the
        // chunked test skip itself otherwise. The flush between the two parts sends the first
        // before the length of the whole is known.
        if (access("/usr/lib/nginx/modules/ngx_http_echo_module.so", R_OK) == 0) {
            s_nginx->AddMainConfig("load_module /usr/lib/nginx/modules/ngx_http_echo_module.so;");
            s_nginx->AddConfig(
                "location = /chunked { default_type text/plain; echo -n \"hello \"; echo_flush; echo -n \"world\"; }");
            s_echo = true;
        }
        std::string error;
        // A failure is kept and not raised here; SetUp then fails each test with its text, instead
        // of leaving them to fail on refused connections.
        if (!s_nginx->Start(error)) s_error = error;
    }
    static void TearDownTestSuite() {
        delete s_nginx;
        s_nginx = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_error.empty()) << s_error; }

    static NginxServer* s_nginx;
    static std::string s_big;
    // Empty means that nginx is running.
    static std::string s_error;
    static bool s_echo;
};
NginxServer* CurlHttpTransportTest::s_nginx = nullptr;
std::string CurlHttpTransportTest::s_big;
std::string CurlHttpTransportTest::s_error;
bool CurlHttpTransportTest::s_echo = false;

}  // namespace

TEST_F(CurlHttpTransportTest, GetsAPageWithTheEventsInOrderAndANormalisedBlock) {
    auto r = std::make_unique<Recorder>();
    // The block begins with a line break and ends without one, so the transport has to cope with
    // both when it splits the lines.
    r->lines = "\r\nUser-Agent: Vek/100\r\nCookie: a=1";
    r = Fetch(s_nginx->Url("/cookie"), std::move(r));
    // Five bytes, which is also the length announced in START 200 5. They prove that the Cookie
    // line appended at BUILD_HEADERS reached the server.
    const std::string body = "[a=1]";
    EXPECT_EQ(r->Trace(), (std::vector<std::string>{"STAGE_1", "STAGE_2", "ASK_POST", "BUILD_HEADERS", "STATUS 200",
                                                    "HEADERS", "START 200 5", "DATA", "COMPLETE 5"}));
    EXPECT_EQ(r->Last(NET_COMPLETE)->text, body);
    // The status line first, every line "Name: value" ending with CR LF, the
    // names the program looks for in their one case.
    std::string block = r->Last(NET_RESPONSE_HEADERS)->text;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(block.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << block;
    EXPECT_NE(block.find("\r\nSet-Cookie: sid=abc; Path=/; HttpOnly\r\n"), std::string::npos) << block;
    EXPECT_NE(block.find("\r\nContent-Type: text/plain\r\n"), std::string::npos) << block;
    EXPECT_EQ(block.substr(block.size() - 2), "\r\n");
    // The empty line that closes a head on the wire is not part of the block.
    EXPECT_EQ(block.find("\r\n\r\n"), std::string::npos);

    r = Fetch(s_nginx->Url("/page.html"));
    EXPECT_EQ(r->Trace().back(), "COMPLETE " + std::to_string(kPage.size()));
    EXPECT_EQ(r->Last(NET_COMPLETE)->text, kPage);
    EXPECT_NE(r->Last(NET_RESPONSE_HEADERS)->text.find("\r\nLast-Modified: "), std::string::npos);
}

TEST_F(CurlHttpTransportTest, ALargeBodyComesCumulativeFromByteZeroAtMostOnceAPoll) {
    auto r = Fetch(s_nginx->Url("/big.bin"));
    ASSERT_EQ(r->Trace().back(), "COMPLETE " + std::to_string(s_big.size()));
    EXPECT_EQ(r->Last(NET_COMPLETE)->text, s_big);
    int lastPoll = 0;
    intptr_t lastSize = 0;
    int data = 0;
    for (const Event& e : r->events) {
        if (e.code != NET_DATA) continue;
        ++data;
        // Strictly greater, so two DATA calls in one Poll would fail here. The next check likewise
        // requires each call to bring new bytes.
        EXPECT_GT(e.poll, lastPoll);
        EXPECT_GT(e.size, lastSize);
        EXPECT_EQ(e.text, s_big.substr(0, size_t(e.size)));
        lastPoll = e.poll;
        lastSize = e.size;
    }
    EXPECT_GT(data, 1);  // the body spans several Polls
    // The last DATA already held the whole body; COMPLETE only repeats it.
    EXPECT_EQ(lastSize, intptr_t(s_big.size()));
}

// A stream reads the body where it was handed out, after the call: it stays
// there, unchanged, until a later event gives its new place, also through
// Abort.
TEST_F(CurlHttpTransportTest, TheBodyHandedOutStaysInPlaceAfterTheCall) {
    Transport t = NewTransport();
    Recorder r;
    t->Open(&r, Z(s_nginx->Url("/big.bin")));
    // Reads through the address of the latest body event, not from its copied text, so a buffer
    // that was moved or overwritten after the call is noticed. Earlier addresses are not looked
    // at, since the body may move as it grows.
    auto handedOut = [&]() -> std::string {
        for (auto it = r.events.rbegin(); it != r.events.rend(); ++it)
            if (it->code == NET_DATA || it->code == NET_COMPLETE)
                return std::string(reinterpret_cast<const char*>(it->data), size_t(it->size));
        return {};
    };
    // A loop of its own and not Drive, because the body has to be checked between two Polls.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!r.Ended() && std::chrono::steady_clock::now() < deadline) {
        ++r.poll;
        t->Poll();
        std::string body = handedOut();
        // Before the first DATA both sides are empty, so the check holds from the first round on.
        ASSERT_EQ(body, s_big.substr(0, body.size()));
        usleep(200);
    }
    ASSERT_EQ(r.Trace().back(), "COMPLETE " + std::to_string(s_big.size()));
    t->Abort();
    EXPECT_EQ(handedOut(), s_big);
}

// Compares the whole request byte for byte, so a header too many, a changed order or a stray body
// byte fails as surely as a missing line.
TEST_F(CurlHttpTransportTest, SendsOnlyTheRequestItComposes) {
    struct Case {
        const char* name;
        int32_t post;
        std::string body;
        std::optional<int32_t> bodyLength;
        std::string path;
        std::string head;  // after the Host line
        std::string sentBody;
    };
    // What the transport itself adds, after the listener's lines and the Content-Length.
    const std::string ours = "Connection: close\r\nAccept-Encoding: identity\r\n\r\n";
    // In the first path the blank becomes %20 and the two bytes C3 A9 become %C3%A9, while the
    // existing %41 stays as it is and the fragment is left out. Its body must not be asked for,
    // since the request is a GET.
    const std::vector<Case> cases = {
        {"get", 0, "ignored", {}, "/p a/\xC3\xA9?q=1&r=%41#frag", "GET /p%20a/%C3%A9?q=1&r=%41 HTTP/1.1", ""},
        {"post", 1, "a=1&b=2", {}, "/form", "POST /form HTTP/1.1", "a=1&b=2"},
        {"post, shorter length", 1, "a=1&b=2", 3, "/form", "POST /form HTTP/1.1", "a=1"},
        {"post, length past the buffer", 1, "a=1", 99, "/form", "POST /form HTTP/1.1", "a=1"},
        {"post, negative length", 1, "a=1", -5, "/form", "POST /form HTTP/1.1", ""},
    };
    // Lines that could split the request or frame it are not sent.
    const std::string lines =
        "\r\nUser-Agent: Vek/100\r\nX-A:  1\r\n\r\nX-Cr: a\rb\r\nX-Lf: a\nb\r\nX-Nul: a" + std::string(1, '\0') +
        "b\r\nX-Ctl: a\x01" "b\r\nHost: evil\r\ncontent-length: 5\r\nTransfer-Encoding: chunked\r\nConnection: "
        "keep-alive\r\nExpect: 100-continue\r\nAccept-Encoding: gzip\r\nNoColon\r\n: empty\r\nBad Name: v\r\n"
        "X-Wide: \xC4\x80\r\nX-Latin: \xC3\xA9";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHttpServer server({Reply().Send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok")});
        auto r = std::make_unique<Recorder>();
        r->post = c.post;
        r->body = c.body;
        r->bodyLength = c.bodyLength;
        r->lines = lines;
        r = Fetch(server.Url(c.path), std::move(r));
        EXPECT_EQ(r->Trace().back(), "COMPLETE 2");
        ASSERT_EQ(server.Requests().size(), 1u);
        // Of all the lines above three remain. X-A keeps both of its blanks, X-Latin goes out as
        // the single byte E9, and X-Wide is dropped because its character U+0100 does not fit into
        // one byte.
        std::string expected = c.head + "\r\nHost: 127.0.0.1:" + std::to_string(server.Port()) +
                               "\r\nUser-Agent: Vek/100\r\nX-A:  1\r\nX-Latin: \xE9\r\n";
        // Counted from the bytes really sent, not from the length the listener gave: 99 for "a=1"
        // must still announce 3.
        if (c.post) expected += "Content-Length: " + std::to_string(c.sentBody.size()) + "\r\n";
        EXPECT_EQ(server.Requests()[0], expected + ours + c.sentBody);
        bool askedBody = false;
        for (const Event& e : r->events) askedBody = askedBody || e.code == NET_GET_BODY;
        EXPECT_EQ(askedBody, c.post != 0);
    }
}

TEST_F(CurlHttpTransportTest, FollowsARelativeRedirectWithTheAddressReadBackAfterTheCall) {
    auto r = Fetch(s_nginx->Url("/dir/old"));
    std::string target = s_nginx->Url("/dir/sub/target.html");
    EXPECT_EQ(r->Trace(),
              (std::vector<std::string>{"STAGE_1", "STAGE_2", "ASK_POST", "BUILD_HEADERS", "STATUS 302", "HEADERS",
                                        "REDIRECT " + target, "START 302 0", "COMPLETE 0", "STAGE_1", "STAGE_2",
                                        "ASK_POST", "BUILD_HEADERS", "STATUS 200", "HEADERS", "START 200 6", "DATA",
                                        "COMPLETE 6"}));
    // Entry 5 is the HEADERS call of the first response, which Last would pass over in favour of
    // the second. The block shows the Location as the server sent it; only the REDIRECT call has
    // it resolved.
    EXPECT_NE(r->events[5].text.find("\r\nLocation: sub/target.html\r\n"), std::string::npos);
    EXPECT_EQ(r->Last(NET_COMPLETE)->text, "target");

    // The listener rewrites the address inside the call; the new one is fetched.
    Transport t = NewTransport();
    // Changes the string behind data before the recorder sees it, so the recorded text is the new
    // address too. The transport has to read the string again after the call for this to take
    // effect.
    struct Rewriter : Recorder {
        std::string to;
        int32_t OnTransportEvent(int32_t code, intptr_t data, intptr_t size) override {
            if (code == NET_REDIRECT) *reinterpret_cast<ZelString*>(data) = Z(to);
            return Recorder::OnTransportEvent(code, data, size);
        }
    } rewriter;
    rewriter.to = s_nginx->Url("/other.html");
    t->Open(&rewriter, Z(s_nginx->Url("/dir/old")));
    Drive(t.Get(), rewriter);
    EXPECT_EQ(rewriter.Last(NET_COMPLETE)->text, "other");
}

TEST_F(CurlHttpTransportTest, RedirectsEndInFailureWhenTooManyRefusedOrNowhere) {
    auto loop = Fetch(s_nginx->Url("/loop"));
    int redirects = 0;
    for (const Event& e : loop->events) redirects += e.code == NET_REDIRECT;
    // The loop is followed kMaxRedirects times; the redirect after that fails without another
    // REDIRECT call.
    EXPECT_EQ(redirects, CurlHttpTransport::kMaxRedirects);
    EXPECT_EQ(loop->Trace().back(), "FAILED");

    auto refused = std::make_unique<Recorder>();
    // Any answer but 0 to REDIRECT is meant as a refusal; 1 is tried here.
    refused->hook = [](const Event& e, int32_t& answer) {
        if (e.code == NET_REDIRECT) answer = 1;
    };
    refused = Fetch(s_nginx->Url("/dir/old"), std::move(refused));
    EXPECT_EQ(refused->Trace().back(), "FAILED");
    // FAILED comes directly after the REDIRECT call, without the START and empty COMPLETE that a
    // followed redirect has.
    EXPECT_EQ(refused->Trace()[refused->Trace().size() - 2].rfind("REDIRECT", 0), 0u);

    // Another scheme, credentials in the address and a script address are turned down before the
    // listener is asked, hence no REDIRECT event at all.
    for (const char* location : {"ftp://127.0.0.1/x", "http://user:pw@127.0.0.1/", "javascript:alert(1)"}) {
        SCOPED_TRACE(location);
        ScriptedHttpServer server({Reply().Send(std::string("HTTP/1.1 302 Found\r\nLocation: ") + location +
                                                "\r\nContent-Length: 0\r\n\r\n")});
        auto r = Fetch(server.Url("/"));
        EXPECT_EQ(r->Trace().back(), "FAILED");
        EXPECT_EQ(r->Last(NET_REDIRECT), nullptr);
    }
}

TEST_F(CurlHttpTransportTest, ARedirectOfAPostFetchesAsBrowsersDo) {
    struct Case {
        int status;
        bool staysPost;
    };
    // 307 and 308 repeat the POST with its body, the other three go on with a GET. The body is
    // asked for again on each POST, so GET_BODY comes twice for 307 and once for 302.
    for (Case c : {Case{301, false}, Case{302, false}, Case{303, false}, Case{307, true}, Case{308, true}}) {
        SCOPED_TRACE(c.status);
        ScriptedHttpServer server({Reply().Send("HTTP/1.1 " + std::to_string(c.status) +
                                                " X\r\nLocation: /next\r\nContent-Length: 3\r\n\r\nabc"),
                                   Reply().Send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok")});
        auto r = std::make_unique<Recorder>();
        r->post = 1;
        r->body = "x=1";
        r = Fetch(server.Url("/form"), std::move(r));
        // Two bytes are the "ok" of the second response; the three bytes "abc" of the redirect
        // must not be counted in.
        EXPECT_EQ(r->Trace().back(), "COMPLETE 2");
        std::vector<std::string> requests = server.Requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].rfind("POST /form ", 0), 0u);
        EXPECT_EQ(requests[1].rfind(c.staysPost ? "POST /next " : "GET /next ", 0), 0u) << requests[1];
        // A request without a body ends with its empty line, so these last three characters are
        // "x=1" only if the body was sent again.
        EXPECT_EQ(requests[1].substr(requests[1].size() - 3) == "x=1", c.staysPost);
        int bodies = 0;
        for (const Event& e : r->events) bodies += e.code == NET_GET_BODY;
        EXPECT_EQ(bodies, c.staysPost ? 2 : 1);
    }
}

TEST_F(CurlHttpTransportTest, StatusAnswersResendOrHandOver) {
    // 3: the response is dropped and the request sent again on a new connection.
    auto again = std::make_unique<Recorder>();
    // One answer only: the second response gets 0 and is taken normally. The dropped one shows a
    // STATUS but no HEADERS, and the new request goes through every step from STAGE_1, composing
    // its headers afresh.
    again->statusAnswers = {CurlHttpTransport::kStatusResend};
    again = Fetch(s_nginx->Url("/page.html"), std::move(again));
    EXPECT_EQ(again->Trace(),
              (std::vector<std::string>{"STAGE_1", "STAGE_2", "ASK_POST", "BUILD_HEADERS", "STATUS 200", "STAGE_1",
                                        "STAGE_2", "ASK_POST", "BUILD_HEADERS", "STATUS 200", "HEADERS",
                                        "START 200 " + std::to_string(kPage.size()), "DATA",
                                        "COMPLETE " + std::to_string(kPage.size())}));

    // At most two resends, then the request fails.
    auto always = std::make_unique<Recorder>();
    always->statusAnswers = {3, 3, 3, 3};
    always = Fetch(s_nginx->Url("/page.html"), std::move(always));
    int statuses = 0;
    for (const Event& e : always->events) statuses += e.code == NET_HTTP_STATUS;
    // The first try and two resends make three STATUS calls. The third answer of 3 finds no resend
    // left and leads to FAILED, so the fourth is never used.
    EXPECT_EQ(statuses, 1 + CurlHttpTransport::kMaxRetries);
    EXPECT_EQ(always->Trace().back(), "FAILED");

    // 1: the listener has finished; an empty completion ends the request.
    auto taken = std::make_unique<Recorder>();
    taken->statusAnswers = {CurlHttpTransport::kStatusTaken};
    taken = Fetch(s_nginx->Url("/page.html"), std::move(taken));
    EXPECT_EQ(taken->Trace(), (std::vector<std::string>{"STAGE_1", "STAGE_2", "ASK_POST", "BUILD_HEADERS",
                                                        "STATUS 200", "COMPLETE 0"}));
}

TEST_F(CurlHttpTransportTest, DecodesAChunkedBodyFromNginx) {
    if (!s_echo) GTEST_SKIP() << "nginx's echo module is not installed";
    auto r = Fetch(s_nginx->Url("/chunked"));
    // The block still names the coding, although the body has been decoded.
    EXPECT_NE(r->Last(NET_RESPONSE_HEADERS)->text.find("\r\nTransfer-Encoding: chunked\r\n"), std::string::npos);
    EXPECT_EQ(r->Last(NET_RESPONSE_START)->size, 0);  // no length announced
    // Six bytes of "hello " and five of "world"; the chunk sizes and line ends between them are
    // not counted.
    EXPECT_EQ(r->Trace().back(), "COMPLETE 11");
    EXPECT_EQ(r->Last(NET_COMPLETE)->text, "hello world");
}

TEST_F(CurlHttpTransportTest, FramingOfTheBody) {
    struct Case {
        const char* name;
        // A reply that ends in Hang keeps the connection open and silent, so those cases complete
        // only if the transport finds the end of the body by itself. The others close after their
        // last byte.
        std::vector<Reply> replies;
        std::string trace;  // the events from STATUS on
        std::string body;
    };
    const std::string ok = "HTTP/1.1 200 OK\r\n";
    // Chunk sizes are hexadecimal: 000A is 10, so the first body has 1 + 1 + 10 = 12 bytes, and
    // 30d40 is 200000, which with "end" gives 200003. A size cut in two, "1" and then "0", must be
    // read as 16. Chunked framing overrides the Content-Length of 99, repeated equal lengths such
    // as "3, 3" count as one, and bytes past the length, such as "tail", are left out. A 204 or
    // 304 has no body whatever length it names.
    const std::vector<Case> cases = {
        {"chunked with extensions, trailers and 1-byte chunks",
         {Reply().Send(ok + "Transfer-Encoding: gzip, chunked\r\nContent-Length: 99\r\n\r\n"
                            "1;ext=v\r\na\r\n1\r\nb\r\n000A  \r\n0123456789\r\n0\r\nX-Trailer: t\r\n\r\n")},
         "STATUS 200|HEADERS|START 200 0|DATA|COMPLETE 12",
         "ab0123456789"},
        {"chunked across pauses",
         {Reply().Send(ok + "Transfer-Encoding: chunked\r\n\r\n3\r\nab").Pause(60).Send("c\r\n").Pause(60).Send(
             "2\r\nde\r\n0\r\n\r\n")},
         "STATUS 200|HEADERS|START 200 0|DATA|COMPLETE 5",
         "abcde"},
        {"a header line and a chunk size across pauses",
         {Reply().Send("HTTP/1.1 200 OK\r\nTransfer-Enc").Pause(60).Send("oding: chunked\r\n\r\n1").Pause(60).Send(
             "0\r\n0123456789abcdef\r\n0\r\n\r\n")},
         "STATUS 200|HEADERS|START 200 0|DATA|COMPLETE 16",
         "0123456789abcdef"},
        {"up to the close", {Reply().Send(ok + "\r\nall of it")}, "STATUS 200|HEADERS|START 200 0|DATA|COMPLETE 9",
         "all of it"},
        // Bodies that arrive after their head are received straight into the body.
        {"a length across pauses",
         {Reply().Send(ok + "Content-Length: 300000\r\n\r\n" + std::string(1000, 'a')).Pause(60).Send(
             std::string(299000, 'b') + "tail")},
         "STATUS 200|HEADERS|START 200 300000|DATA|COMPLETE 300000",
         std::string(1000, 'a') + std::string(299000, 'b')},
        {"a long chunk across pauses",
         {Reply().Send(ok + "Transfer-Encoding: chunked\r\n\r\n30d40\r\n" + std::string(1000, 'a')).Pause(60).Send(
             std::string(199000, 'b') + "\r\n3\r\nend\r\n0\r\n\r\n")},
         "STATUS 200|HEADERS|START 200 0|DATA|COMPLETE 200003",
         std::string(1000, 'a') + std::string(199000, 'b') + "end"},
        {"up to the close across pauses",
         {Reply().Send(ok + "\r\n" + std::string(1000, 'a')).Pause(60).Send(std::string(299000, 'b'))},
         "STATUS 200|HEADERS|START 200 0|DATA|COMPLETE 300000",
         std::string(1000, 'a') + std::string(299000, 'b')},
        {"another coding runs to the close", {Reply().Send(ok + "Transfer-Encoding: gzip\r\n\r\nzz")},
         "STATUS 200|HEADERS|START 200 0|DATA|COMPLETE 2", "zz"},
        {"a length ends the body before the close",
         {Reply().Send(ok + "Content-Length: 3, 3\r\n\r\nabcdef").Hang()},
         "STATUS 200|HEADERS|START 200 3|DATA|COMPLETE 3",
         "abc"},
        {"no body for a 204", {Reply().Send("HTTP/1.1 204 No Content\r\nContent-Length: 10\r\n\r\n").Hang()},
         "STATUS 204|HEADERS|START 204 0|COMPLETE 0", ""},
        {"no body for a 304", {Reply().Send("HTTP/1.1 304 Not Modified\r\nContent-Length: 10\r\n\r\n").Hang()},
         "STATUS 304|HEADERS|START 304 0|COMPLETE 0", ""},
        {"interim answers are skipped",
         {Reply().Send("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early\r\nLink: x\r\n\r\n" + ok +
                       "Content-Length: 2\r\n\r\nhi")},
         "STATUS 200|HEADERS|START 200 2|DATA|COMPLETE 2",
         "hi"},
        {"bare line feeds and HTTP/1.0", {Reply().Send("HTTP/1.0 200 OK\nContent-Length: 2\n\nhi")},
         "STATUS 200|HEADERS|START 200 2|DATA|COMPLETE 2", "hi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHttpServer server(c.replies);
        auto r = Fetch(server.Url("/"));
        std::vector<std::string> trace = r->Trace();
        std::string from;
        // The first four entries, STAGE_1 to BUILD_HEADERS, come before any answer and are left
        // out. A request that failed early gives a short or empty text here and so a mismatch.
        for (size_t i = 4; i < trace.size(); ++i) from += (from.empty() ? "" : "|") + trace[i];
        EXPECT_EQ(from, c.trace);
        // Stops the test here, because the next line reads through the pointer.
        ASSERT_NE(r->Last(NET_COMPLETE), nullptr);
        EXPECT_EQ(r->Last(NET_COMPLETE)->text, c.body);
    }
}

TEST_F(CurlHttpTransportTest, NormalisesTheHeaderBlock) {
    // Names the program looks for get their usual case, others stay as sent. Blanks around a value
    // are cut and exactly one follows the colon, while the tab inside "v\tw" and the byte E9 are
    // kept.
    ScriptedHttpServer server({Reply().Send(
        "HTTP/1.1 200 Fine\r\nset-cookie:a=1\r\nCONTENT-TYPE:   text/html; charset=x  \r\nlast-modified: "
        "Tue, 15 Nov 1994 08:12:31 GMT\r\nlocation: /x\r\nX-Custom:v\tw\r\nX-Latin: caf\xE9\r\nContent-Length: "
        "2\r\n\r\nok")});
    auto r = Fetch(server.Url("/"));
    EXPECT_EQ(r->Last(NET_RESPONSE_HEADERS)->text,
              "HTTP/1.1 200 Fine\r\nSet-Cookie: a=1\r\nContent-Type: text/html; charset=x\r\nLast-Modified: Tue, 15 Nov "
              "1994 08:12:31 GMT\r\nLocation: /x\r\nX-Custom: v\tw\r\nX-Latin: caf\xE9\r\nContent-Length: 2\r\n");
    EXPECT_EQ(r->Trace().back(), "COMPLETE 2");  // a Location on a 200 is no redirect
}

// The kind of failure tells how far the response got: FAILED before its START, LOST after it. A
// partial body is seen only through DATA, since neither kind is followed by a COMPLETE.
TEST_F(CurlHttpTransportTest, FaultsEndInTheirEvent) {
    struct Case {
        const char* name;
        Reply reply;
        const char* last;
        bool started;  // whether the response got as far as its start
    };
    const std::string ok = "HTTP/1.1 200 OK\r\n";
    // The limits apply at different points. An announced length of two billion is refused with the
    // head, before START, whereas a chunk size or a body that runs to the close can only be found
    // too long once the response has started, and so ends in LOST. Most malformed replies hang
    // instead of closing, so that the fault itself and not a closed connection ends the request.
    const std::vector<Case> cases = {
        {"closed before a byte", Reply(), "FAILED", false},
        {"reset before a byte", Reply().Reset(), "FAILED", false},
        {"closed inside the head", Reply().Send(ok + "Content-Le"), "FAILED", false},
        {"body cut short", Reply().Send(ok + "Content-Length: 100\r\n\r\n0123456789"), "LOST", true},
        {"reset mid-body",
         Reply().Send(ok + "Content-Length: 100000\r\n\r\n" + std::string(1000, 'x')).Pause(300).Reset(), "LOST",
         true},
        {"a chunk longer than what comes", Reply().Send(ok + "Transfer-Encoding: chunked\r\n\r\nffff\r\n0123456789"),
         "LOST", true},
        {"a chunk size past the body cap",
         Reply().Send(ok + "Transfer-Encoding: chunked\r\n\r\nffffffffffffffff\r\n0123456789").Hang(), "LOST", true},
        {"a chunk size that is no number", Reply().Send(ok + "Transfer-Encoding: chunked\r\n\r\nzz\r\n").Hang(), "LOST",
         true},
        {"no line end after a chunk", Reply().Send(ok + "Transfer-Encoding: chunked\r\n\r\n2\r\nabX\r\n").Hang(),
         "LOST", true},
        {"chunked stream without its last chunk", Reply().Send(ok + "Transfer-Encoding: chunked\r\n\r\n2\r\nab\r\n"),
         "LOST", true},
        {"a length of two billion", Reply().Send(ok + "Content-Length: 2000000000\r\n\r\nabc").Hang(), "FAILED",
         false},
        {"a close-delimited body over the cap",
         Reply().Send(ok + "\r\n").Send(std::string(CurlHttpTransport::kBodyCap + 1, 'b')).Hang(), "LOST", true},
        {"two different lengths", Reply().Send(ok + "Content-Length: 3\r\nContent-Length: 4\r\n\r\nabcd"), "FAILED",
         false},
        {"a length that is no number", Reply().Send(ok + "Content-Length: 3x\r\n\r\nabc"), "FAILED", false},
        {"a header block over 64 KiB",
         Reply().Send(ok + [] {
             std::string lines;
             // 90 lines of 811 or 812 bytes make 73070, past the 65536 of 64 KiB. The number of
             // lines stays below 100 and each line below 8 KiB, so only the limit on the whole
             // block is met.
             for (int i = 0; i < 90; ++i) lines += "X-Pad-" + std::to_string(i) + ": " + std::string(800, 'p') + "\r\n";
             return lines;
         }() + "\r\n").Hang(),
         "FAILED", false},
        {"a header line over 8 KiB", Reply().Send(ok + "X-Long: " + std::string(9000, 'l') + "\r\n\r\n").Hang(),
         "FAILED", false},
        {"over 100 header lines",
         Reply().Send(ok + [] {
             std::string lines;
             // One line above the limit of 100. They are so short, 900 bytes together, that the
             // limits on size play no part.
             for (int i = 0; i < 101; ++i) lines += "X-" + std::to_string(i) + ": v\r\n";
             return lines;
         }() + "\r\n").Hang(),
         "FAILED", false},
        {"a folded header line", Reply().Send(ok + "X-A: 1\r\n  folded\r\n\r\n").Hang(), "FAILED", false},
        {"a NUL in a header", Reply().Send(ok + "X-A: 1" + std::string(1, '\0') + "2\r\n\r\n").Hang(), "FAILED", false},
        {"a bare CR in a header", Reply().Send(ok + "X-A: 1\r2\r\n\r\n").Hang(), "FAILED", false},
        {"a blank before the colon", Reply().Send(ok + "X-A : 1\r\n\r\n").Hang(), "FAILED", false},
        {"no HTTP status line", Reply().Send("ICY 200 OK\r\n\r\n").Hang(), "FAILED", false},
        {"a status out of range", Reply().Send("HTTP/1.1 700 Odd\r\n\r\n").Hang(), "FAILED", false},
        {"a protocol switch nobody asked for", Reply().Send("HTTP/1.1 101 Switching\r\n\r\n").Hang(), "FAILED", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHttpServer server({c.reply});
        auto r = Fetch(server.Url("/"));
        // Guards the next line: taking the last entry of an empty trace would be undefined.
        ASSERT_FALSE(r->events.empty());
        EXPECT_EQ(r->Trace().back(), c.last);
        EXPECT_EQ(r->Last(NET_RESPONSE_START) != nullptr, c.started);
        EXPECT_EQ(r->Last(NET_COMPLETE), nullptr);
    }
}

TEST_F(CurlHttpTransportTest, TimesOutOnTheHostClock) {
    FakeClock clock;
    struct Case {
        const char* name;
        Reply reply;
        const char* last;
    };
    const std::vector<Case> cases = {
        {"a server that never answers", Reply().Hang(), "FAILED"},
        {"a body that stops coming", Reply().Send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc").Hang(), "LOST"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHttpServer server({c.reply});
        // Declared before the transport and so destroyed after it, which keeps the listener's
        // address good for the transport's whole life.
        Recorder r;
        Transport t = NewTransport();
        t->Open(&r, Z(server.Url("/")));
        Drive(t.Get(), r, 200);  // everything there is to read has come
        ASSERT_FALSE(r.Ended());
        // The clock stood still during the rounds above, so the idle time is now 10 ms short of
        // the limit. The step of 20 that follows takes it 10 ms past. More polling alone must not
        // end the request, and one more step of the clock must.
        clock.Advance(CurlHttpTransport::kIdleTimeout - 10);
        Drive(t.Get(), r, 5);
        EXPECT_FALSE(r.Ended());  // not yet
        clock.Advance(20);
        Drive(t.Get(), r, 5);
        EXPECT_EQ(r.Trace().back(), c.last);
    }
}

TEST_F(CurlHttpTransportTest, RefusedConnectionsAndUnusableUrlsFail) {
    // The server in the inner block is given a port and frees it when the block ends, which leaves
    // a number on which nothing listens.
    int closedPort;
    {
        ScriptedHttpServer gone({});
        closedPort = gone.Port();
    }
    auto refused = Fetch("http://127.0.0.1:" + std::to_string(closedPort) + "/");
    // STAGE_1 is reported before the connection is made, so it shows here. The unusable addresses
    // below fail without it, as nothing is even tried.
    EXPECT_EQ(refused->Trace(), (std::vector<std::string>{"STAGE_1", "FAILED"}));

    // Other schemes, a word that merely begins with http, credentials, a control character, a line
    // feed that would add a header line, and no address at all.
    for (const char* url : {"ftp://127.0.0.1/x", "httpfoo", "file:///etc/passwd", "http://user:pw@127.0.0.1/",
                            "http://127.0.0.1/a\x01z", "http://127.0.0.1/a\nHost: b", ""}) {
        SCOPED_TRACE(url);
        EXPECT_EQ(Fetch(url)->Trace(), (std::vector<std::string>{"FAILED"}));
    }
}

// Uses a server of its own, because TLS has to be enabled before Start and the fixture's nginx
// runs without it.
TEST(CurlHttpTransport, HttpsIsTrustedThroughTheCaFileAndNothingElse) {
    NginxServer server;
    std::string error;
    ASSERT_TRUE(server.EnableTls(error)) << error;
    server.WriteFile("s.html", "secret");
    ASSERT_TRUE(server.Start(error)) << error;

    // Once by address and once by name, since a certificate lists the two in different ways and
    // both have to match.
    for (std::string host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        std::string url = "https://" + host + ":" + std::to_string(server.Port()) + "/s.html";
        auto trusted = Fetch(url, std::make_unique<Recorder>(), server.CaFile());
        EXPECT_EQ(trusted->Trace(), (std::vector<std::string>{"STAGE_1", "STAGE_2", "ASK_POST", "BUILD_HEADERS",
                                                              "STATUS 200", "HEADERS", "START 200 6", "DATA",
                                                              "COMPLETE 6"}));
        // Without the CA file the server is unknown: nothing is asked or sent.
        EXPECT_EQ(Fetch(url)->Trace(), (std::vector<std::string>{"STAGE_1", "FAILED"}));
    }
    // The plain scheme on the TLS port is no fall-back either.
    auto plain = Fetch("http://127.0.0.1:" + std::to_string(server.Port()) + "/s.html");
    // nginx answers plain HTTP on a TLS port with an error page of its own, so the request may
    // well complete. What must not arrive is the six bytes of "secret".
    EXPECT_NE(plain->Trace().back(), "COMPLETE 6");
}

// The CA file is given here, so the issuer is accepted and the wrong name is the one thing left to
// fail on. FAILED has to come before ASK_POST, so that no header or body is composed for the wrong
// host.
TEST(CurlHttpTransport, HttpsChecksTheHostName) {
    NginxServer server;
    std::string error;
    ASSERT_TRUE(server.EnableTls(error, "DNS:elsewhere.invalid")) << error;
    server.WriteFile("s.html", "secret");
    ASSERT_TRUE(server.Start(error)) << error;
    auto r = Fetch(server.Url("/s.html"), std::make_unique<Recorder>(), server.CaFile());
    EXPECT_EQ(r->Trace(), (std::vector<std::string>{"STAGE_1", "FAILED"}));
}

// Goes through opening, aborting, detaching, opening again and releasing without a single Poll.
// The listener may therefore rely on not being called back from within these methods.
TEST_F(CurlHttpTransportTest, NothingIsCalledOutsidePoll) {
    Recorder r;
    Transport t = NewTransport();
    t->Open(&r, Z(s_nginx->Url("/page.html")));
    t->Abort();
    // A second Abort finds no request under way and has to stay just as silent.
    t->Abort();
    t->SetListener(nullptr);
    t->Open(&r, Z("ftp://nowhere/"));  // would fail, but only in Poll
    t->SetListener(nullptr);
    t = nullptr;
    EXPECT_TRUE(r.events.empty());
}

// Stopping at every call of a POST that is redirected to a page: aborting,
// detaching, or detaching and dropping the last reference as the stream
// does, leaves nothing to come.
TEST_F(CurlHttpTransportTest, StopsAtAbortOrDetachInsideAnyCall) {
    // A complete run first, whose events serve as the list of places to stop at. The two checks
    // for GET_BODY and REDIRECT make sure that the body and the redirect are among them.
    auto full = std::make_unique<Recorder>();
    full->post = 1;
    full->body = "x=1";
    full = Fetch(s_nginx->Url("/post"), std::move(full));
    ASSERT_EQ(full->Trace().back(), "COMPLETE " + std::to_string(kPage.size()));
    ASSERT_NE(full->Last(NET_GET_BODY), nullptr);
    ASSERT_NE(full->Last(NET_REDIRECT), nullptr);

    enum Way { kAbort, kDetach, kDetachAndRelease, kAbortAndRelease };
    // Each call is named by its code and how many of that code came before
    // it; the number of DATA calls varies from run to run.
    for (Way way : {kAbort, kDetach, kDetachAndRelease, kAbortAndRelease}) {
        for (size_t stop = 0; stop < full->events.size(); ++stop) {
            int32_t code = full->events[stop].code;
            size_t nth = 0;
            for (size_t i = 0; i < stop; ++i) nth += full->events[i].code == code;
            // A later run may deliver the body in a single DATA call, so stopping at a second one
            // might never happen.
            if (code == NET_DATA && nth > 0) continue;
            SCOPED_TRACE("way " + std::to_string(way) + " at " + Name(code) + " #" + std::to_string(nth));
            Recorder r;
            r.post = 1;
            r.body = "x=1";
            // A bare pointer and not a Transport, because the hook gives up the only reference
            // itself in two of the ways.
            CurlHttpTransport* raw = CurlHttpTransport::Create("");
            raw->Open(&r, Z(s_nginx->Url("/post")));
            bool stopped = false;
            bool released = false;
            size_t seen = 0;
            r.hook = [&](const Event& e, int32_t&) {
                // The count goes up only for calls with the wanted code. For the second STAGE_1
                // nth is 1: the first call compares 0 and returns, the next compares 1 and stops
                // there.
                if (e.code != code || seen++ != nth) return;
                stopped = true;
                if (way == kAbort || way == kAbortAndRelease) raw->Abort();
                else raw->SetListener(nullptr);
                if (way == kDetachAndRelease || way == kAbortAndRelease) {
                    // Drops the last reference while Poll is still running further up the stack,
                    // so the transport has to last until that Poll returns. After it raw must not
                    // be used, which is why released ends the loop and skips the Release below.
                    raw->Release();
                    released = true;
                }
            };
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            // Polls 50 more times after the stop, so that a late call would be recorded and fail
            // the check on the last event. After a release there is nothing left to poll.
            for (int after = 0; after < 50 && !released && std::chrono::steady_clock::now() < deadline;) {
                raw->Poll();
                if (stopped) ++after;
                usleep(200);
            }
            ASSERT_TRUE(stopped);
            EXPECT_EQ(r.events.back().code, code);
            // For the two ways that kept the reference. This comes before the recorder leaves its
            // scope, so an aborted transport that still has its listener goes first.
            if (!released) raw->Release();
        }
    }
}
