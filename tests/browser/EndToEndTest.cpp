// Pages through the plug-in object's own control and tag classes, asked for
// as a host asks, on local files made here.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ControlFixture.h"
#include "document/Element.h"
#include "vekstdui/ClickListener.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekUCMessages.h"
#include "vekstdui/VekUCNodeDump.h"
#include "view/PageView.h"

using Strings = std::vector<std::string>;

namespace {
std::string U(const ZelString& s) { return ToUtf8(s); }

// Passing true is for the test that plays the server itself, with FakeStream bodies handed over
// through Serve. The other tests here keep the default and load files written to the fixture's
// folder.
ControlWorld::Setup PlugIn(bool givenManager = false) {
    ControlWorld::Setup setup;
    setup.plugIn = true;
    setup.givenManager = givenManager;
    return setup;
}

std::string Layout(ControlWorld& world) { return VekUCNodeDump::Tree(world.control->GetUiEngine()->GetTopForm()); }
}  // namespace

TEST(EndToEnd, ALocalPageLoadsWithItsTitleTextAndLayout) {
    ControlWorld world(PlugIn());
    // The markup is 90 characters long, and that is the number the page text event must report.
    // The sink then shows the first 60 characters, which end inside the pre tag, and three dots.
    // Changing this string moves both expectations.
    const std::string page = "<html><head><title>Hello</title></head><body><h1>Hi</h1><pre>a &amp; b</pre></body></html>";
    ZelString url = world.WritePage("a.html", page);
    world.Navigate(url);
    world.Load();
    EXPECT_EQ(world.sink.lines,
              (Strings{"EVT_NAVIGATE_START " + Q(url), "EVT_PAGE_TEXT 90 " + Q(page.substr(0, 60)) + "...",
                       "EVT_META null", "EVT_LOAD_DONE 0"}));
    EXPECT_EQ(U(world.control->GetTitle()), "Hello");
    EXPECT_EQ(world.History(), Strings{U(url)});
    // The layout itself is a golden page (tests/layout/pages/headings.html).
    EXPECT_NE(Layout(world).find("\"a & b\""), std::string::npos) << Layout(world);
}

TEST(EndToEnd, AMissingFileGivesTheBuiltInErrorPage) {
    ControlWorld world(PlugIn());
    ZelString missing = world.PageUrl("missing.html");
    world.Navigate(missing);
    world.Load();
    // No page text event comes for the built-in page. The network error event goes out before the
    // failure is announced, because its answer is where a host may name an error page of its own;
    // the empty string here means that none was named.
    EXPECT_EQ(world.sink.lines, (Strings{"EVT_NAVIGATE_START " + Q(missing), "EVT_NETWORK_ERROR \"\"", "EVT_META null",
                                         "EVT_LOAD_FAILED 0"}));
    EXPECT_EQ(world.control->GetLoadState(), BrowserControl::kFailed);
    EXPECT_EQ(U(world.control->GetTitle()), "Error");
    EXPECT_NE(Layout(world).find("Can not find this page."), std::string::npos) << Layout(world);
    ZelString value;
    ASSERT_EQ(world.control->GetNamedValue(u"EnableLKey", value), 0);
    EXPECT_EQ(U(value), "0");
    // The failed address is pushed like that of a shown page, so a later refresh has an entry to
    // ask for again.
    EXPECT_EQ(world.History(), Strings{U(missing)});
}

TEST(EndToEnd, TheHostsOwnErrorPage) {
    ControlWorld world(PlugIn());
    world.sink.networkErrorPage = U(world.WritePage("sorry.html", "<html><title>Sorry</title></html>"));
    world.Navigate(world.PageUrl("missing.html"));
    world.Load();
    EXPECT_EQ(U(world.control->GetTitle()), "Sorry");
    // The state ends as loaded because the replacement page did load. The failure of the first
    // address remains visible in the single failed event alone, so a host that needs to know must
    // listen for that and not ask for the state.
    EXPECT_EQ(world.control->GetLoadState(), BrowserControl::kLoaded);
    EXPECT_EQ(world.sink.Of("EVT_LOAD_FAILED").size(), 1u);
}

TEST(EndToEnd, BackRefreshHomeAndStop) {
    ControlWorld world(PlugIn());
    std::vector<ZelString> pages;
    for (const char* name : {"a", "b", "c"})
        pages.push_back(world.WritePage(std::string(name) + ".html",
                                        std::string("<html><title>") + name + "</title></html>"));
    for (const ZelString& url : pages) {
        world.Navigate(url);
        world.Load();
    }
    // Three loads leave a, b, c in the history. Back drops c and reopens b, and the refresh pushes
    // nothing, so a and b are expected below.
    world.control->Back();
    world.Load();
    EXPECT_EQ(U(world.control->GetTitle()), "b");
    world.control->Refresh();
    world.Load();
    EXPECT_EQ(world.History(), (Strings{U(pages[0]), U(pages[1])}));
    world.control->GoHome();
    // GoHome empties the history at once, but the shown page stays until the new one loads.
    // Stopping in between therefore leaves b on show with no history behind it, which is why the
    // second GoHome has no address to open and sends nothing.
    world.control->Stop();
    EXPECT_EQ(U(world.control->GetTitle()), "b") << "stopped before home loaded";
    EXPECT_TRUE(world.History().empty()) << "home cleared the history";
    world.sink.lines.clear();
    world.control->GoHome();
    EXPECT_TRUE(world.sink.lines.empty()) << "nothing to go home to";
}

TEST(EndToEnd, AFragmentShowsTheNamedElement) {
    ControlWorld world(PlugIn());
    std::string page = "<html><body>";
    // Forty headings put the named element far below the top. A view that ignored the fragment
    // would stay at 0 and miss the mark of 300.
    for (int i = 0; i < 40; ++i) page += "<h2>line " + std::to_string(i) + "</h2>";
    page += "<pre name=end>the end</pre></body></html>";
    world.Navigate(world.WritePage("long.html", page) + u"#end");
    world.Load();
    PageView* view = world.control->GetDocument()->GetView();
    ZelPoint scroll;
    view->GetScrollPos(&scroll);
    EXPECT_GT(scroll.y, 300);
    EXPECT_EQ(U(world.control->GetPageContext().fragment), "end");
}

TEST(EndToEnd, CompressedAndCompiledBodies) {
    ControlWorld world(PlugIn(true));
    std::string page = "<html><title>Z</title></html>";
    // compressBound gives an upper limit for the packed size. compress takes n as the room it has
    // and overwrites it with the number of bytes written, so the string has to be cut to n
    // afterwards or unused zeros would follow the stream.
    uLongf n = compressBound(uLong(page.size()));
    std::string packed(n, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &n, reinterpret_cast<const Bytef*>(page.data()), uLong(page.size()));
    packed.resize(n);
    // Four bytes, lowest first, give the unpacked length ahead of the zlib stream. The page has 29
    // characters, so the prefix is 29, 0, 0, 0. A single char can carry the length only while the
    // page is shorter than 256.
    std::string body = std::string(1, char(page.size())) + std::string(3, '\0') + packed;
    FakeStream zwdl;
    world.Navigate(u"http://h/z");
    world.Serve(zwdl, "HTTP/1.1 200 OK\r\nContent-Type: text/zwdl\r\n\r\n", body);
    EXPECT_EQ(U(world.control->GetTitle()), "Z");

    // Two streams are needed because the first failure of a WML type is not reported: the control
    // waits and asks again, and the second answer arrives on a new stream. Only when that fails
    // too does the page error come.
    FakeStream first, second;
    const char* wmlc = "HTTP/1.1 200 OK\r\nContent-Type: application/vnd.wap.wmlc\r\n\r\n";
    world.Navigate(u"http://h/deck");
    world.Serve(first, wmlc, "\x03\x01\x6a\x00");
    EXPECT_EQ(world.Load(5), 5) << "retried on the fifth tick";
    world.Serve(second, wmlc, "\x03\x01\x6a\x00");
    EXPECT_EQ(world.sink.Of("EVT_PAGE_ERROR").size(), 1u);
    EXPECT_EQ(U(world.control->GetTitle()), "Error");
    EXPECT_TRUE(world.sink.Of("EVT_PAGE_TEXT").size() == 1u) << "a compiled deck is never decoded";
}

TEST(EndToEnd, ReleasedFromInsideANotification) {
    for (uint32_t code : {EVT_PAGE_TEXT, EVT_META, EVT_LOAD_DONE, EVT_LOAD_FAILED}) {
        SCOPED_TRACE(EventCodeName(code));
        ControlWorld world(PlugIn());
        world.sink.onMessage = [&](uint32_t c, intptr_t) {
            // The release happens while the control is still inside its own notification. Clearing
            // the pointer keeps a second event with the same code from releasing it again.
            if (c == code && world.control) {
                world.control->Release();
                world.control = nullptr;
            }
        };
        world.WritePage("a.html", "<html><head></head><body><pre>text</pre></body></html>");
        // The name none.html is not written to the folder, so this one load fails and sends the
        // failed event. The other codes need a page that loads.
        world.Navigate(world.PageUrl(code == EVT_LOAD_FAILED ? "none.html" : "a.html"));
        world.Load();
        // A null pointer also proves that the event was sent. Without this check a code that did
        // not occur would pass with nothing released.
        EXPECT_EQ(world.control, nullptr);
    }
}

// Actions that replace the page from inside the page's own input call or
// tick (run under the sanitizers): the page that acted is not freed under it.
TEST(EndToEnd, PageActionsThatReplaceThePageFromInsideItsOwnCalls) {
    // Each body is loaded as a.html. Then the keys are sent, the submit button is pressed if the
    // page has one, and the extra ticks run. Afterwards b.html must be on show, or the empty page
    // where showsB is false.
    struct Case {
        const char* what;
        std::string body;
        std::vector<int32_t> keys;
        int ticks;
        bool showsB = true;  // else the empty page
    };
    const Case cases[] = {
        {"a link to a local page", "<a href=b.html onclick=cmd>go</a>", {KEY_SELECT}, 0},
        {"a link that empties the page", "<a href=\"$nobody\">go</a>", {KEY_SELECT}, 0, false},
        {"a button that submits", "<form method=post action=b.html><input type=text name=t value=1></input>"
                                  "<input type=submit name=s></input></form>", {}, 0},
        {"an event tag that opens a page", "<event href=b.html timeout=-1></event><pre>x</pre>", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ControlWorld world(PlugIn());
        world.WritePage("b.html", "<html><body><pre>B</pre></body></html>");
        world.Navigate(world.WritePage("a.html", "<html><body>" + c.body + "</body></html>"));
        world.Load();
        for (int32_t key : c.keys) world.Key(key);
        // The test skin has no button frame: the submit button is pressed
        // as its button would.
        if (auto* submit = dynamic_cast<ClickListener*>(world.control->GetDocument()->FindFirstByName(u"s")))
            submit->OnClick(0, 1, 0);
        // Events act in a tick and not on input, so the event case asks for one; the link and form
        // cases have acted already. The Load that follows completes the opening of b.html where it
        // was started.
        for (int i = 0; i < c.ticks; ++i) world.control->Update(0);
        world.Load();
        EXPECT_EQ(Layout(world).find("\"B\"") != std::string::npos, c.showsB) << Layout(world);
    }
}

namespace {
// What the host heard while a.html loaded (the load ends in a tick, which
// goes on to the page's elements) and in one more tick.
Strings LoadAndTick(const std::string& body) {
    ControlWorld world(PlugIn());
    world.WritePage("b.html", "<html><body><pre>B</pre></body></html>");
    world.Navigate(world.WritePage("a.html", "<html><body>" + body + "</body></html>"));
    // Clearing after Navigate drops the start event of a.html, so a start event in the result
    // comes from the page's own elements.
    world.sink.lines.clear();
    world.Load();
    world.control->Update(0);
    return world.sink.lines;
}

// rfind from position 0 can match at the very start only, so the line must begin with the event
// name, while the text may stand anywhere in it.
bool Names(const std::string& line, const char* name, const char* text) {
    return line.rfind(name, 0) == 0 && line.find(text) != std::string::npos;
}
}  // namespace

TEST(PageTick, EventsActInPageOrderAndAPageReplacedInsideTheTickWaits) {
    // Going back with no history only tells the host; the next event in the
    // page then acts in the same tick.
    Strings heard = LoadAndTick("<event type=back timeout=-1></event><pre>x</pre><event href=b.html timeout=-1></event>");
    auto back = std::find_if(heard.begin(), heard.end(), [](const std::string& l) { return Names(l, "EVT_COMMAND", "WDLBack"); });
    auto b = std::find_if(heard.begin(), heard.end(), [](const std::string& l) { return Names(l, "EVT_NAVIGATE_START", "b.html"); });
    // Both searches must have found something before the order counts: if b.html was not asked
    // for, b would be the end iterator and back < b would still hold.
    EXPECT_TRUE(back != heard.end() && b != heard.end() && back < b) << testing::PrintToString(heard);

    // An event that empties the page replaces it at once, inside the tick:
    // the old page's later event was stopped with it.
    heard = LoadAndTick("<event href=\"$none\" timeout=-1></event><event href=b.html timeout=-1></event>");
    EXPECT_TRUE(std::none_of(heard.begin(), heard.end(), [](const std::string& l) { return l.find("b.html") != std::string::npos; }))
        << testing::PrintToString(heard);
    // An empty list would satisfy none_of as well, so this makes sure that the page was loaded and
    // heard at all.
    EXPECT_FALSE(heard.empty());
}
