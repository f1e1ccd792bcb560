// Pages over HTTP: the control, its manager and HTTP streams, with the
// host's transport played by a scripted server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlFixture.h"
#include "core/BrowserPlugIn.h"
#include "core/host/NetCodes.h"

using Strings = std::vector<std::string>;
using Response = ScriptedTransport::Response;

namespace {

std::string U(const ZelString& s) { return ToUtf8(s); }

ControlWorld::Setup PlugInWorld() {
    ControlWorld::Setup setup;
    setup.plugIn = true;
    return setup;
}

// A page of the plug-in's own tags with a title, its length a multiple of 4.
std::string TitledPage(const std::string& title) {
    std::string page = "<html><head><title>" + title + "</title></head><body><pre>text of " + title +
                       "</pre></body></html>";
    // The outer remainder keeps a page that already fits from getting four spaces. For the title
    // "Remote" the markup is 85 characters, 85 % 4 is 1, and three spaces bring it to 88, which
    // splits into four pieces of 22.
    return page + std::string((4 - page.size() % 4) % 4, ' ');
}

// The headers argument replaces the default and is not added to it, so a caller that passes its
// own must repeat the content type if the page should have one. Each header line carries its own
// line end.
Response Ok(const std::string& body, const std::string& headers = "Content-Type: text/html\r\n") {
    Response r;
    r.headers = headers;
    r.body = body;
    return r;
}

// Ticks until the load ends, noting each new progress value.
std::vector<int32_t> LoadNotingProgress(ControlWorld& world) {
    std::vector<int32_t> seen;
    // The limit of 100 ticks turns a load that does not end into a failed comparison, not a hang.
    // Progress is read after the tick, so the value of the tick that ends the load is noted too.
    for (int i = 0; i < 100 && world.control->GetLoadState() == BrowserControl::kLoading; ++i) {
        world.control->Update(0);
        int32_t progress = world.control->GetProgress();
        if (seen.empty() || seen.back() != progress) seen.push_back(progress);
    }
    return seen;
}

}  // namespace

TEST(Http, APageLoadsWithItsTitleTextCookiesAndProgress) {
    ControlWorld world(PlugInWorld());
    const std::string page = TitledPage("Remote");
    ScriptedServer server([&](ScriptedTransport& t) {
        Response r = Ok(page, "Content-Type: text/html\r\nSet-Cookie: sid=abc; Path=/; HttpOnly\r\n");
        r.pieces = 4;
        t.Answer(r);
    });
    world.engine.http = &server;
    world.Navigate(u"http://cookies.test/a.html");
    // The two connection stages give 15 and 30, and the response headers give 50. The body shares
    // the other half: each of the four equal pieces adds 12.5, cut to whole numbers as 62, 75, 87
    // and 100. A length not divisible by 4 could shift these steps.
    EXPECT_EQ(LoadNotingProgress(world), (std::vector<int32_t>{0, 15, 30, 50, 62, 75, 87, 100}));
    EXPECT_EQ(world.control->GetLoadState(), BrowserControl::kLoaded);
    EXPECT_EQ(U(world.control->GetTitle()), "Remote");
    EXPECT_EQ(world.sink.Of("EVT_PAGE_TEXT").size(), 1u);
    EXPECT_EQ(world.sink.Of("EVT_LOAD_DONE").size(), 1u);
    EXPECT_EQ(world.History(), Strings{"http://cookies.test/a.html"});

    // The server's cookie goes back with the next request to that host.
    world.Navigate(u"http://cookies.test/b.html");
    world.Load();
    ASSERT_EQ(server.transports.size(), 2u);
    EXPECT_EQ(server.transports[0]->requestHeaders, Strings{"\r\nUser-Agent: Vek/7\r\nCache-control: no-cache"});
    // Just the name and value go back to the server; Path and HttpOnly are not repeated. The
    // cookie line follows the default lines, and the block starts with a line end but has none
    // after its last line.
    EXPECT_EQ(server.transports[1]->requestHeaders,
              Strings{"\r\nUser-Agent: Vek/7\r\nCache-control: no-cache\r\nCookie: sid=abc"});
    ZelString value;
    EXPECT_EQ(TheBrowserPlugIn().GetCookieStore().GetCookie(u"http://cookies.test/", u"sid", value), 0);
    EXPECT_EQ(U(value), "abc");
}

TEST(Http, ARedirectLandsOnTheTargetWithItsBaseUrl) {
    ControlWorld world(PlugInWorld());
    ScriptedServer server([&](ScriptedTransport& t) {
        // The script runs twice on the same transport, first for the old address and then for the
        // new one, so it has to choose its answer by the address. A redirect answered without this
        // test would go round again.
        if (t.url == u"http://old.test/start") {
            Response r;
            r.status = 302;
            r.headers = "Set-Cookie: moved=1\r\n";
            r.location = "http://new.test/dir/page.html";
            t.Answer(r);
        } else {
            t.Answer(Ok(TitledPage("Target")));
        }
    });
    world.engine.http = &server;
    world.Navigate(u"http://old.test/start");
    world.Load();
    EXPECT_EQ(U(world.control->GetTitle()), "Target");
    EXPECT_EQ(U(world.control->GetUrl()), "http://new.test/dir/page.html");
    EXPECT_EQ(U(world.control->GetPageContext().baseUrl), "http://new.test/dir/");
    EXPECT_EQ(world.sink.Of("EVT_LOAD_DONE").size(), 1u);
    EXPECT_EQ(world.History(), Strings{"http://new.test/dir/page.html"});
    EXPECT_EQ(server.transports.size(), 1u) << "the redirect stays on its transport";
    // The redirect's cookie belongs to the host that set it.
    ZelString value;
    CookieStore& cookies = TheBrowserPlugIn().GetCookieStore();
    EXPECT_EQ(cookies.GetCookie(u"http://old.test/", u"moved", value), 0);
    // Here 0 means found and -1 means that the store has no such cookie for the address.
    EXPECT_EQ(cookies.GetCookie(u"http://new.test/", u"moved", value), -1);
}

TEST(Http, TheErrorPagesButtonsRefreshAndGoBack) {
    ControlWorld world(PlugInWorld());
    // Counts the requests for the second site. Even counts fail and odd ones succeed, so the four
    // requests for it go: fail, page, fail, page.
    int downAnswers = 0;
    ScriptedServer server([&](ScriptedTransport& t) {
        if (t.url == u"http://up.test/") {
            t.Answer(Ok(TitledPage("Up")));
        } else if (downAnswers++ % 2 == 0) {
            t.Send(NET_STAGE_1);
            t.Send(NET_FAILED);
        } else {
            t.Answer(Ok(TitledPage("Down")));
        }
    });
    world.engine.http = &server;
    // Sends the command as a page's button does, through the control's message entry and not
    // through Refresh or Back. The text is passed by address and has to live until the call
    // returns.
    auto press = [&](const char16_t* command) {
        ZelString text(command);
        world.control->OnUiMessage(EVT_COMMAND, &text);
        world.Load();
    };
    world.Navigate(u"http://up.test/");
    world.Load();
    world.Navigate(u"http://down.test/");
    world.Load();
    EXPECT_EQ(world.control->GetLoadState(), BrowserControl::kFailed);
    EXPECT_EQ(U(world.control->GetTitle()), "Error");

    press(u"WDLRefresh");
    EXPECT_EQ(U(world.control->GetTitle()), "Down");
    EXPECT_EQ(world.History(), (Strings{"http://up.test/", "http://down.test/"}));

    // This failing load pushes the address a second time. The first Back therefore lands on the
    // earlier entry for the same address, which now gets an odd count and shows its page; the
    // second Back reaches the first site.
    world.Navigate(u"http://down.test/");
    world.Load();
    EXPECT_EQ(U(world.control->GetTitle()), "Error");
    press(u"WDLBack");
    EXPECT_EQ(U(world.control->GetTitle()), "Down");
    press(u"WDLBack");
    EXPECT_EQ(U(world.control->GetTitle()), "Up");
    EXPECT_EQ(server.transports.size(), 6u) << "every page came over HTTP again";
}

TEST(Http, PagesAreRevalidatedFromThePageCacheButNotThoseWithAQuery) {
    ControlWorld::Setup setup;
    setup.saveFolder = true;
    ControlWorld world(setup);
    int pageAnswers = 0;
    ScriptedServer server([&](ScriptedTransport& t) {
        // The body is built before the counter moves, so the first answer says v0 and a fresh
        // second body would say v1. Finding v0 after the second request thus proves that the
        // stored copy was shown.
        Response r = Ok("<html><pre>" + U(t.url) + " v" + std::to_string(pageAnswers) + "</pre></html>",
                        "Last-Modified: Sun, 06 Nov 1994 08:49:37 GMT\r\n");
        // The counter moves for the plain address alone, because the comparison in front of it
        // fails for the address with a query. The second plain request gets a bare 304 without
        // body or headers.
        if (t.url == u"http://site.test/p.html" && pageAnswers++ > 0) {
            r = Response();
            r.status = 304;
        }
        t.Answer(r);
    });
    world.engine.http = &server;
    // The sink keeps the lines of earlier loads, so the text of the latest page is the last one in
    // the list.
    auto load = [&](const char16_t* url, int32_t flags) {
        world.Navigate(url, flags);
        world.Load();
        Strings texts = world.sink.Of("EVT_PAGE_TEXT");
        return texts.empty() ? std::string() : texts.back();
    };
    auto sent = [&](size_t i) { return server.transports.at(i)->requestHeaders.at(0); };
    const std::string ims = "If-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT";

    EXPECT_NE(load(u"http://site.test/p.html", 0).find("p.html v0"), std::string::npos);
    EXPECT_EQ(sent(0).find(ims), std::string::npos);
    // Asked again, the server answers "not modified" and the copy is shown.
    EXPECT_NE(load(u"http://site.test/p.html", 0).find("p.html v0"), std::string::npos);
    EXPECT_NE(sent(1).find(ims), std::string::npos);
    // Preferring the cache, nobody is asked.
    EXPECT_NE(load(u"http://site.test/p.html", PlugInControl::kPreferCache).find("p.html v0"), std::string::npos);
    EXPECT_EQ(server.transports.size(), 2u);
    // A URL with a query is never cached, whatever the flags say.
    for (size_t i : {2u, 3u}) {
        // The second round is the telling one: had the first answer been stored, this request
        // would carry a date line or would not be sent at all.
        EXPECT_NE(load(u"http://site.test/p.html?x=1", PlugInControl::kPreferCache).find("?x=1"), std::string::npos);
        ASSERT_EQ(server.transports.size(), i + 1);
        EXPECT_EQ(sent(i).find("If-Modified-Since"), std::string::npos);
    }
}

TEST(Http, ARemotePageMayNotOpenALocalFile) {
    ControlWorld world;
    ZelString secret = world.WritePage("secret.html", "<html><pre>the secret</pre></html>");
    // The page's links drop one "file\" prefix.
    ScriptedServer server([&](ScriptedTransport& t) {
        t.Answer(Ok("<html><go href=\"file\\" + U(secret) + "\"></go></html>"));
    });
    world.engine.http = &server;
    world.Navigate(u"http://evil.test/");
    world.Load();
    // The page's own navigation starts after the page is built, so a second round of ticks lets it
    // run to its end.
    world.Load();
    // The start event is sent even for an address that is then refused. What shows the refusal is
    // the network error and the absence of the file's text below.
    EXPECT_TRUE(world.sink.Has("EVT_NAVIGATE_START " + Q(secret)));
    EXPECT_EQ(world.sink.Of("EVT_NETWORK_ERROR").size(), 1u);
    EXPECT_EQ(world.control->GetLoadState(), BrowserControl::kFailed);
    for (const std::string& line : world.sink.Of("EVT_PAGE_TEXT"))
        EXPECT_EQ(line.find("the secret"), std::string::npos) << line;
}
