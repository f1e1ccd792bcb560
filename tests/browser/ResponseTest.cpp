// Response handling: transport events, bodies, redirects, retries and the
// error pages.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "ControlFixture.h"
#include "browser/CookieStore.h"
#include "browser/HeaderLines.h"
#include "browser/ResponseBody.h"
#include "core/host/ByteBuffer.h"
#include "core/host/NetCodes.h"
#include "net/StreamListener.h"
#include "core/host/TransportEvent.h"
#include "zelcore/ZelStrings.h"

using Strings = std::vector<std::string>;

namespace {
std::string U(const ZelString& s) { return ToUtf8(s); }

const char kHtml[] = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n";
// The type is in capitals on purpose: the tests that use it also need types to be matched without
// regard to case.
const char kWml[] = "HTTP/1.1 200 OK\r\nContent-Type: TEXT/VND.WAP.WML\r\n\r\n";

Strings Lines(const ZelStrings& lines) {
    Strings out;
    for (int32_t i = 0; i < lines.GetCount(); ++i) out.push_back(U(*lines.GetAt(i)));
    return out;
}

int32_t Send(BrowserControl* control, int32_t code, intptr_t data = 0, intptr_t size = 0) {
    TransportEvent r;
    r.code = code;
    r.data = data;
    r.size = size;
    // A control that left the field alone would hand back 99, which the callers that check for 0,
    // 1 or 3 would notice. The event lives on this stack frame, so it is valid during the call
    // only.
    r.result = 99;  // cleared by the control
    int32_t answer = control->OnStreamEvent(STREAM_NET_EVENT, reinterpret_cast<intptr_t>(&r), 0);
    EXPECT_EQ(answer, r.result);
    return answer;
}

// A compressed body: the unpacked length, then the zlib stream.
std::string Zwdl(const std::string& text, uint32_t announced) {
    uLongf n = compressBound(uLong(text.size()));
    std::string packed(n, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &n, reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()));
    packed.resize(n);
    std::string prefix(4, '\0');
    // The lowest byte goes first: 1000 is 0x3E8 and becomes E8 03 00 00. The announced length is a
    // separate argument so that a test can let it differ from the real one.
    for (int i = 0; i < 4; ++i) prefix[size_t(i)] = char(announced >> (8 * i));
    return prefix + packed;
}

// A cookie store that writes one line and logs what it is given.
class FakeCookies : public CookieStore {
public:
    int32_t SetCookies(const ZelString& url, const ZelString& block) override {
        // The length is logged in place of the text, which is enough to tell whether the whole
        // response block was handed over.
        log.push_back("set " + U(url) + " " + std::to_string(block.GetLength()));
        return 0;
    }
    int32_t AddCookieHeader(const ZelString& url, ZelStrings& lines) override {
        log.push_back("add " + U(url));
        // A fixed line is added for each address, so a request built without asking the store
        // lacks it.
        lines.Add(u"Cookie: a=1");
        return 0;
    }
    // The reading calls answer -1, as a store without cookies does; these tests use just the two
    // calls that log.
    int32_t ReadCookie(const ZelString&, ByteBuffer&) override { return -1; }
    int32_t GetCookies(const ZelString&, CookieValueList&) override { return -1; }
    int32_t GetCookie(const ZelString&, const ZelString&, ZelString&) override { return -1; }
    Strings log;
};
}  // namespace

TEST(HeaderLines, ResponseBlocks) {
    // The status line is not a header and is dropped. In a response block a line counts only when
    // its line end is there, so the unfinished "B: 2" of the third case is left out.
    struct Case {
        const char* block;
        Strings lines;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nX: 1\r\n\r\n", {"Content-Type: text/html", "X: 1"}},
        {"HTTP/1.1 200 OK", {}},
        {"HTTP/1.1 200 OK\r\nA: 1\r\nB: 2", {"A: 1"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        ZelStrings lines;
        HeaderLines::FromResponseBlock(Z(c.block), lines);
        EXPECT_EQ(Lines(lines), c.lines) << c.block;
    }
    ZelStrings request;
    // Text from a caller is read less strictly than a response block: blank lines are skipped, and
    // a last line without a line end is kept. Join then gives each line its end.
    HeaderLines::AddFromText(u"\r\nA: 1\r\n\r\nB: 2", request);
    EXPECT_EQ(Lines(request), (Strings{"A: 1", "B: 2"}));
    EXPECT_EQ(U(HeaderLines::Join(request)), "A: 1\r\nB: 2\r\n");
}

TEST(ResponseBody, ContentTypes) {
    // The flags are bits. The compiled type sets kWml together with kWmlc, so code that asks for
    // kWml, such as the retry, covers both forms. A plain type and a missing header both give 0.
    struct Case {
        Strings headers;
        int32_t flags;
    } cases[] = {
        {{"Content-Type: text/html"}, 0},
        {{"Server: x", "CONTENT-TYPE: Text/VND.WAP.WML"}, ResponseBody::kWml},
        {{"content-type: application/vnd.wap.wmlc"}, ResponseBody::kWml | ResponseBody::kWmlc},
        {{"Content-Type: text/zwdl"}, ResponseBody::kCompressed},
        {{"content-type: ", "Content-Type: text/vnd.wap.wml"}, ResponseBody::kWml},  // 14 units: no type
        {{"Content-Type: text/html", "Content-Type: text/vnd.wap.wml"}, 0},           // the first decides
        {{"Content-Typ: wml"}, 0},
    };
    for (const Case& c : cases) {
        ZelStrings headers;
        for (const std::string& h : c.headers) headers.Add(Z(h));
        EXPECT_EQ(ResponseBody::ContentFlags(headers), c.flags) << c.headers.back();
    }
}

TEST(ResponseBody, UnpacksOnlyWhatIsWhole) {
    std::string text(1000, 'a');
    // The announced length is an upper bound for the output: 2000 for 1000 characters is accepted,
    // while 999 is not. The last two bodies fail for other reasons, being shorter than the
    // four-byte prefix and holding no zlib stream. Their lengths are given because a zero byte
    // would end the literal early.
    struct Case {
        std::string body;
        bool whole;
        size_t length;
    } cases[] = {
        {Zwdl(text, 1000), true, 1000},
        {Zwdl(text, 2000), true, 1000},        // the length unpacked counts
        {Zwdl(text, 999), false, 0},           // larger than announced
        {Zwdl(text, 0xFFFFFFF0u), false, 0},   // far beyond what the body can hold
        {Zwdl("", 0), true, 0},
        {std::string("\x03\x00\x00", 3), false, 0},
        {std::string("\x05\x00\x00\x00garbage", 11), false, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        EXPECT_EQ(ResponseBody::Unpack(reinterpret_cast<const uint8_t*>(c.body.data()), int32_t(c.body.size()), out),
                  c.whole)
            << c.body.size();
        // The size is compared only after success; for a refused body nothing is required of the
        // output.
        if (c.whole) {
            EXPECT_EQ(out.size(), c.length);
        }
    }
}

TEST(Response, TransportEventsBuildTheRequest) {
    FakeCookies cookies;
    // The second member hands the control a cookie store of the test's own, so the calls made to
    // it can be read from the log.
    ControlWorld world(ControlWorld::Setup{true, &cookies});
    const uint8_t body[] = {1, 2, 3};
    world.control->Navigate(u"http://h/a", 0, ZelString(), u"X-A: 1", body, 3);
    world.sink.lines.clear();
    const PageRequest& request = world.control->GetPageContext().request;

    // The event has no data here, and the answer 0 shows that the preset result was cleared before
    // the host was told.
    EXPECT_EQ(Send(world.control, NET_STAGE_1), 0);
    EXPECT_EQ(world.control->GetProgress(), 15);
    Send(world.control, NET_STAGE_2);
    EXPECT_EQ(world.control->GetProgress(), 30);
    // The answer 1 follows from the three body bytes given to Navigate.
    EXPECT_EQ(Send(world.control, NET_ASK_POST), 1);
    ZelString text;
    Send(world.control, NET_BUILD_HEADERS, reinterpret_cast<intptr_t>(&text));
    // The order is fixed: the default lines, then the caller's, then the cookie line. Lines are
    // separated by line ends, with one in front and none at the end.
    EXPECT_EQ(U(text), "\r\nUser-Agent: Vek/7\r\nCache-control: no-cache\r\nX-A: 1\r\nCookie: a=1");
    EXPECT_EQ(Lines(request.requestHeaders), Strings{"X-A: 1"}) << "the cookie line is made for every send";
    ByteBuffer out;
    int32_t length = 0;
    // Both arguments are addresses that the control writes through: the body goes to the buffer
    // and its size to length.
    Send(world.control, NET_GET_BODY, reinterpret_cast<intptr_t>(&out), reinterpret_cast<intptr_t>(&length));
    EXPECT_EQ(length, 3);
    EXPECT_EQ(HexOf(out.GetData(), size_t(out.GetLength())), "01 02 03");
    ZelString block(u"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n");
    Send(world.control, NET_RESPONSE_HEADERS, reinterpret_cast<intptr_t>(&block));
    EXPECT_EQ(world.control->GetProgress(), 50);
    EXPECT_EQ(Lines(request.responseHeaders), Strings{"Content-Type: text/html"});
    // An event without a block must leave the headers of the earlier one alone. It is still passed
    // on, which is why the code for headers appears twice in the list of events below.
    Send(world.control, NET_RESPONSE_HEADERS);  // no block
    EXPECT_EQ(Lines(request.responseHeaders), Strings{"Content-Type: text/html"});
    world.sink.onMessage = [](uint32_t code, intptr_t arg) {
        // The host answers by writing into the event itself, and Send returns that value to the
        // transport's side.
        if (code == EVT_NET_EVENT) reinterpret_cast<TransportEvent*>(arg)->result = 3;
    };
    EXPECT_EQ(Send(world.control, NET_HTTP_STATUS, 500), 3) << "the host's answer goes back";
    // The store gets the whole block, status line and closing blank line included: 17 + 25 + 2
    // makes 44 characters. It is asked once for a header and given cookies once, so the event
    // without a block did not reach it.
    EXPECT_EQ(cookies.log, (Strings{"add http://h/a", "set http://h/a 44"}));
    EXPECT_EQ(world.sink.lines, (Strings{"EVT_NET_EVENT 0x100001", "EVT_NET_EVENT 0x100002", "EVT_NET_EVENT 0x110001",
                                         "EVT_NET_EVENT 0x110002", "EVT_NET_EVENT 0x110003", "EVT_NET_EVENT 0x110004",
                                         "EVT_NET_EVENT 0x110004", "EVT_NET_EVENT 0x120001"}));
}

TEST(Response, ATransportRedirectSwallowsItsOwnCompletion) {
    ControlWorld world(true);
    world.Navigate(u"http://h/old/a.html");
    FakeStream fake;
    world.control->OnStreamOpen(&fake, 0, 0);
    world.sink.variables["v"] = "c";
    // The host may change the new address.
    world.sink.onMessage = [](uint32_t code, intptr_t arg) {
        auto* r = reinterpret_cast<TransportEvent*>(arg);
        // Adds the last letter of the file name, so the address can come out as c.html only if the
        // host's change is kept.
        if (code == EVT_NET_EVENT && r->code == NET_REDIRECT) *reinterpret_cast<ZelString*>(r->data) += u"l";
    };
    ZelString target(u"http://h/new/[%=v%].htm");
    // The string serves both ways: the control reads the new address from it and writes the final
    // one back, with the variable v replaced by c.
    Send(world.control, NET_REDIRECT, reinterpret_cast<intptr_t>(&target));
    world.sink.onMessage = nullptr;
    EXPECT_EQ(U(target), "http://h/new/c.html");
    EXPECT_EQ(U(world.control->GetUrl()), "http://h/new/c.html");
    EXPECT_EQ(U(world.control->GetPageContext().baseUrl), "http://h/new/");
    // The target is a new load on the same stream, so progress starts again from 0.
    EXPECT_EQ(world.control->GetProgress(), 0);
    fake.body = "Moved";
    world.sink.lines.clear();
    // A transport also reports the end of the redirect's own body. Taken as a page, "Moved" would
    // have no document tag and would end in the error page before the target arrived.
    world.control->OnStreamEvent(STREAM_COMPLETE, 0, 0);
    EXPECT_TRUE(world.sink.lines.empty()) << "the redirect's body is no page";
    world.Serve(fake, kHtml, "<html><title>C</title></html>");
    EXPECT_EQ(world.sink.Of("EVT_LOAD_DONE").size(), 1u);
    EXPECT_EQ(U(world.control->GetTitle()), "C");
    // The old address was not shown, so it leaves no entry.
    EXPECT_EQ(world.History(), Strings{"http://h/new/c.html"});
}

TEST(Response, CompressedPages) {
    ControlWorld world(true);
    FakeStream good;
    std::string page = "<html><title>Z</title></html>";
    world.Navigate(u"http://h/z");
    world.Serve(good, "HTTP/1.1 200 OK\r\nContent-Type: text/zwdl\r\n\r\n", Zwdl(page, uint32_t(page.size())));
    EXPECT_EQ(world.sink.Of("EVT_PAGE_TEXT"), Strings{"EVT_PAGE_TEXT 29 " + Q(page)});
    EXPECT_EQ(U(world.control->GetTitle()), "Z");
    // The first body announces 16 bytes but holds no zlib stream, and the second is too short for
    // the length prefix. Both must end as a page error without a page text event, since there is
    // no text to show.
    for (const std::string& bad : {std::string("\x10\x00\x00\x00junkjunk", 12), std::string("ab", 2)}) {
        FakeStream fake;
        world.sink.lines.clear();
        world.Navigate(u"http://h/bad");
        world.Serve(fake, "HTTP/1.1 200 OK\r\nContent-Type: text/zwdl\r\n\r\n", bad);
        EXPECT_EQ(world.sink.lines, (Strings{"EVT_NAVIGATE_START \"http://h/bad\"", "EVT_NET_EVENT 0x110004",
                                             "EVT_PAGE_ERROR \"\"", "EVT_LOAD_FAILED 0"}));
        EXPECT_EQ(world.control->GetLoadState(), BrowserControl::kFailed);
        EXPECT_EQ(U(world.control->GetTitle()), "Error");
    }
}

TEST(Response, AFailedWmlPageIsRetriedOnceFiveTicksLater) {
    ControlWorld world(true);
    for (const char* type : {kWml, "HTTP/1.1 200 OK\r\nContent-Type: application/vnd.wap.wmlc\r\n\r\n"}) {
        SCOPED_TRACE(type);
        FakeStream first, second;
        world.Navigate(u"http://h/deck");
        // The first failure is silent: the state stays at loading and no error is sent, because
        // the control still means to ask again.
        world.Serve(first, type, "no deck here");
        world.sink.lines.clear();
        EXPECT_EQ(world.control->GetLoadState(), BrowserControl::kLoading);
        // Four ticks pass without a line, and the fifth opens the address again. The count
        // includes ticks in which nothing else happens.
        for (int tick = 1; tick <= 4; ++tick) world.control->Update(0);
        EXPECT_TRUE(world.sink.lines.empty());
        world.control->Update(0);
        EXPECT_EQ(world.sink.lines, Strings{"EVT_NAVIGATE_START \"http://h/deck\""});
        world.Serve(second, type, "still none");
        EXPECT_EQ(world.sink.Of("EVT_PAGE_ERROR").size(), 1u);
        EXPECT_EQ(world.control->GetLoadState(), BrowserControl::kFailed);
        world.sink.lines.clear();
        // Eight ticks are longer than the wait of five, so a second retry would show up here.
        world.Load(8);
        EXPECT_TRUE(world.sink.lines.empty()) << "the retry is used";
        // Until a page loads, a failing WML page is not retried again.
        FakeStream page;
        world.Navigate(u"http://h/page");
        // A page that loads makes the retry available again. Without this load the second type in
        // the loop would fail at once and not wait.
        world.Serve(page, kHtml, "<html></html>");
    }
}

TEST(Response, BodiesThatAreNoPage) {
    ControlWorld world(true);
    // The last two cases have a body that would make a valid page, so the announced length alone
    // must refuse them. An unset length leaves the stream's own behaviour as it is.
    struct Case {
        const char* what;
        std::string body;
        std::optional<int32_t> length;
    } cases[] = {
        {"empty", "", {}},
        {"no document tag", "<p>text</p>", {}},
        {"announced beyond the limit", "<html></html>", ResponseBody::kMaxLength + 1},
        {"negative length", "<html></html>", -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeStream fake;
        fake.length = c.length;
        world.Navigate(u"http://h/x");
        world.sink.lines.clear();
        world.Serve(fake, kHtml, c.body);
        // These are page errors and not network errors: the transfer ended well, and what came
        // cannot be shown.
        EXPECT_EQ(world.sink.Of("EVT_PAGE_ERROR").size(), 1u);
        EXPECT_EQ(world.sink.lines.back(), "EVT_LOAD_FAILED 0");
        EXPECT_EQ(U(world.control->GetTitle()), "Error");
    }
}

TEST(Response, APageRedirectKeepsTheOldPageUntilTheTargetLoads) {
    ControlWorld world;
    ZelString a = world.WritePage("a.html", "<html><title>A</title><params><param name=p value=1></param></params></html>");
    ZelString b = world.WritePage("b.html", "<html><title>B</title></html>");
    world.WritePage("r.html", "<html><title>R</title><redirect href=b.html></redirect><params><param name=q value=2>"
                              "</param></params></html>");
    world.Navigate(a);
    world.Load();
    Element* shown = world.control->GetDocument();
    world.sink.lines.clear();
    world.Navigate(world.PageUrl("r.html"));
    // A single tick covers both steps. The redirecting page is parsed, but its title, its
    // parameter q and its history entry must not appear, so page state may be taken over only
    // after the redirect has been ruled out.
    world.control->Update(0);  // r loads, redirects, and b is asked for
    EXPECT_EQ(world.control->GetDocument(), shown);
    EXPECT_EQ(U(world.control->GetTitle()), "A");
    ZelString value;
    EXPECT_EQ(world.control->GetNamedValue(u"p", value), 0);
    EXPECT_EQ(world.control->GetNamedValue(u"q", value), -1);
    EXPECT_EQ(world.History(), Strings{U(a)}) << "the redirecting page is not pushed";
    EXPECT_EQ(world.control->GetNavigationFlags(), 0);
    world.Load();
    EXPECT_EQ(U(world.control->GetTitle()), "B");
    EXPECT_EQ(world.History(), (Strings{U(a), U(b)}));
    EXPECT_EQ(world.sink.Of("EVT_REDIRECT"), Strings{"EVT_REDIRECT " + Q(b)});
    // Lines were cleared after the first page, so this counts the target alone; the redirecting
    // page reports no end of its own.
    EXPECT_EQ(world.sink.Of("EVT_LOAD_DONE").size(), 1u);
}

TEST(Response, RedirectLoopsEndOnThePageErrorPage) {
    ControlWorld world;
    world.Navigate(world.WritePage("r.html", "<html><redirect href=r.html></redirect></html>"));
    int ticks = world.Load(50);
    // Each tick loads the page once, so the first load and the allowed redirects make
    // kMaxPageRedirects + 1. The limit of 50 passed to Load keeps an endless loop from hanging the
    // test.
    EXPECT_LE(ticks, BrowserControl::kMaxPageRedirects + 1);
    EXPECT_EQ(world.control->GetLoadState(), BrowserControl::kFailed);
    EXPECT_EQ(world.sink.Of("EVT_PAGE_ERROR").size(), 1u);
}

TEST(Response, ANavigationAskedForWhileThePageIsBuiltWaitsForIt) {
    ControlWorld world;
    // The go element stands before the title, so reading the title G afterwards shows that
    // building went on past it.
    ZelString g = world.WritePage("g.html", "<html><go href=b.html></go><title>G</title></html>");
    ZelString b = world.WritePage("b.html", "<html><title>B</title></html>");
    world.Navigate(g);
    world.control->Update(0);
    EXPECT_EQ(U(world.control->GetTitle()), "G");
    EXPECT_EQ(world.sink.lines,
              (Strings{"EVT_NAVIGATE_START " + Q(g),
                       "EVT_PAGE_TEXT 50 \"<html><go href=b.html></go><title>G</title></html>\"",
                       "EVT_NAVIGATE_URL " + Q(b), "EVT_LOAD_DONE 0", "EVT_NAVIGATE_START " + Q(b)}));
    world.Load();
    // Both addresses are entries, because the first page was finished and shown before it was
    // left. A page with a redirect element leaves none.
    EXPECT_EQ(world.History(), (Strings{U(g), U(b)}));
}

TEST(Response, ErrorPages) {
    // No host page: the built-in one.
    ControlWorld world;
    ZelString missing = world.PageUrl("missing.html");
    world.Navigate(missing);
    world.Load();
    EXPECT_EQ(world.sink.lines,
              (Strings{"EVT_NAVIGATE_START " + Q(missing), "EVT_NETWORK_ERROR \"\"", "EVT_LOAD_FAILED 0"}));
    EXPECT_EQ(world.control->GetLoadState(), BrowserControl::kFailed);
    EXPECT_EQ(world.control->GetProgress(), 100);
    EXPECT_EQ(U(world.control->GetTitle()), "Error");
    EXPECT_EQ(world.History(), Strings{U(missing)});

    // The host's page, loaded with flag 4 and never pushed.
    ControlWorld host;
    ZelString sorry = host.WritePage("sorry.html", "<html><title>Sorry</title></html>");
    host.sink.networkErrorPage = U(sorry);
    // Starts as -1, so the value read later comes from the notification and not from a default.
    int32_t stateAtFailure = -1;
    host.sink.onMessage = [&](uint32_t code, intptr_t) {
        if (code == EVT_LOAD_FAILED) stateAtFailure = host.control->GetLoadState();
    };
    host.Navigate(host.PageUrl("missing.html"));
    host.Load();
    // The failure is reported when the host's page has been asked for but has not arrived, so a
    // host that reads the state in its handler sees a load in progress.
    EXPECT_EQ(stateAtFailure, BrowserControl::kLoading);
    EXPECT_EQ(host.control->GetNavigationFlags(), BrowserControl::kHostErrorPage);
    host.Load();
    EXPECT_EQ(U(host.control->GetTitle()), "Sorry");
    // The entry keeps the address that was wanted, so a refresh tries that one again and not the
    // error page.
    EXPECT_EQ(host.History(), Strings{U(host.PageUrl("missing.html"))});

    // A host page that fails too: the built-in page, no loop.
    ControlWorld twice;
    twice.sink.networkErrorPage = U(twice.PageUrl("gone.html"));
    twice.Navigate(twice.PageUrl("missing.html"));
    EXPECT_LE(twice.Load(), 2);
    EXPECT_EQ(twice.control->GetLoadState(), BrowserControl::kFailed);
    EXPECT_EQ(twice.control->GetProgress(), 100);
    // One failure is for the missing page and one for the host's page. The second must not ask for
    // the host's page again, or the two would follow each other without end.
    EXPECT_EQ(twice.sink.Of("EVT_LOAD_FAILED").size(), 2u);
    EXPECT_EQ(U(twice.control->GetTitle()), "Error");

    // A URL no stream serves yet, and one without a manager behind it.
    ControlWorld scheme;
    scheme.Navigate(u"zzz:page");
    scheme.Load();
    EXPECT_EQ(scheme.sink.Of("EVT_NETWORK_ERROR").size(), 1u);
    // This control borrows the registry and canvas of the world above, so that world has to
    // outlive it. It has no manager, and its load fails inside Navigate without a tick.
    BrowserControl* bare = BrowserControl::Create(nullptr, &scheme.registry);
    bare->Init(nullptr, nullptr, 0, scheme.canvas, ZelPoint(), ZelPoint(100, 100));
    bare->Navigate(u"http://h/", 0, ZelString(), ZelString(), nullptr, 0);
    EXPECT_EQ(bare->GetLoadState(), BrowserControl::kFailed);
    // Created by hand and not by the fixture, so it has to be released here.
    bare->Release();
}

TEST(Response, PageMessagesAreRoutedToTheHostOrToTheControl) {
    ControlWorld world;
    ZelString a = world.WritePage("a.html", "<html></html>");
    ZelString b = world.WritePage("b.html", "<html></html>");
    for (const ZelString& url : {a, b}) {
        world.Navigate(url);
        world.Load();
    }
    world.sink.lines.clear();
    BrowserControl* c = world.control;
    // Commands are compared with regard to case: "wdlback" is none of the control's own and goes
    // to the host like other text.
    ZelString refresh(u"WDLRefresh"), back(u"WDLBack"), lower(u"wdlback"), name(u"n");
    c->OnUiMessage(EVT_COMMAND, &refresh);
    // Finishing the refresh first puts its three lines ahead of the messages passed on below.
    world.Load();
    EXPECT_EQ(world.History().size(), 2u);
    c->OnUiMessage(EVT_COMMAND, &lower);
    c->OnUiMessage(EVT_NAVIGATE_URL, nullptr);
    c->OnUiMessage(EVT_NAVIGATE_REQUEST, nullptr);
    c->OnUiMessage(EVT_FOCUS_IN, &name);
    // These codes are the control's own reports or questions, plus an unknown one. Coming from a
    // page they must not reach the host, which could take them for the real thing; the expected
    // list has no line for them.
    for (uint32_t dropped : {EVT_LOAD_DONE, EVT_LOAD_FAILED, EVT_STOP, EVT_PAGE_PARAMS, EVT_QUERY_FOCUS_ELEMENT, 0x1u})
        c->OnUiMessage(dropped, nullptr);
    c->OnUiMessage(EVT_COMMAND, &back);
    world.Load();
    EXPECT_EQ(world.History(), Strings{U(a)});
    EXPECT_EQ(world.sink.lines,
              (Strings{"EVT_NAVIGATE_START " + Q(b), "EVT_PAGE_TEXT 13 \"<html></html>\"", "EVT_LOAD_DONE 0",
                       "EVT_COMMAND \"wdlback\"", "EVT_NAVIGATE_URL null", "EVT_NAVIGATE_REQUEST null",
                       "EVT_FOCUS_IN \"n\"", "EVT_NAVIGATE_START " + Q(a), "EVT_PAGE_TEXT 13 \"<html></html>\"",
                       "EVT_LOAD_DONE 0"}));

    // A request from the page is reopened as it is, with flags 0.
    PageRequest post;
    post.url = b;
    post.post = 1;
    post.requestHeaders.Add(u"X: 1");
    post.body.WriteBytes("ab", 2, false);
    c->OnUiMessage(EVT_NAVIGATE_REQUEST, &post);
    const PageRequest& request = c->GetPageContext().request;
    EXPECT_EQ(request.post, 1);
    EXPECT_EQ(request.body.GetLength(), 2);
    EXPECT_EQ(Lines(request.requestHeaders), Strings{"X: 1"});
    EXPECT_EQ(c->GetNavigationFlags(), 0);

    // A POST with nothing to send is not turned into a GET.
    PageRequest empty;
    empty.url = b;
    empty.post = 1;
    c->OnUiMessage(EVT_NAVIGATE_REQUEST, &empty);
    // An empty body alone does not make a GET. The change to GET happens when an entry whose body
    // was dropped for its size is reopened from the history, and this request does not come from
    // there.
    EXPECT_EQ(c->GetPageContext().request.post, 1);
    EXPECT_EQ(c->GetPageContext().request.body.GetLength(), 0);
}
