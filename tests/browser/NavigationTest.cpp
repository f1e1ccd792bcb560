// Navigation, the base URL and the history.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlFixture.h"
#include "vekstdui/VekUCMessages.h"
#include "zelcore/ZelStrings.h"

using Strings = std::vector<std::string>;

namespace {
std::string U(const ZelString& s) { return ToUtf8(s); }

// Returns a reference into the control's page context and no copy, so each call sees the request
// as it stands after the latest navigation.
const PageRequest& Request(ControlWorld& w) { return w.control->GetPageContext().request; }
}  // namespace

TEST(Navigation, ALocalPageLoadsAndIsPushed) {
    ControlWorld world;
    ZelString url = world.WritePage("a.html", "<html><title>A</title><v></v></html>");
    world.Navigate(url);
    EXPECT_EQ(world.control->GetLoadState(), BrowserControl::kLoading);
    EXPECT_EQ(world.control->GetProgress(), 0);
    // Load returns the number of ticks it took. A local file is read, built and shown within a
    // single one.
    EXPECT_EQ(world.Load(), 1);
    EXPECT_EQ(world.sink.lines, (Strings{"EVT_NAVIGATE_START " + U(url),
                                         "EVT_PAGE_TEXT <html><title>A</title><v></v></html>", "EVT_LOAD_DONE"}));
    EXPECT_EQ(world.control->GetLoadState(), BrowserControl::kLoaded);
    EXPECT_EQ(world.control->GetProgress(), 100);
    EXPECT_EQ(U(world.control->GetTitle()), "A");
    EXPECT_EQ(U(world.control->GetUrl()), U(url));
    EXPECT_EQ(world.History(), Strings{U(url)});
    // The base is the folder of the page with its closing backslash, so that a relative name can
    // be joined to it directly.
    EXPECT_EQ(U(world.control->GetPageContext().baseUrl), U(ZelString(u"file\\") + world.folder.Path()) + "\\");
}

TEST(Navigation, AnEmptyUrlShowsAnEmptyPageAndClearsTheHistory) {
    ControlWorld world;
    world.Navigate(world.WritePage("a.html", "<html></html>"));
    world.Load();
    world.sink.lines.clear();
    // No tick follows, because the empty page is put in place inside Navigate: the state is loaded
    // and progress is 100 when the call returns. The start event is the one line sent, with no
    // done event after it.
    world.Navigate(u"");
    EXPECT_EQ(world.sink.lines, Strings{"EVT_NAVIGATE_START "});
    EXPECT_EQ(world.control->GetLoadState(), BrowserControl::kLoaded);
    EXPECT_EQ(world.control->GetProgress(), 100);
    EXPECT_NE(world.control->GetDocument(), nullptr);
    EXPECT_TRUE(world.History().empty());
}

TEST(Navigation, DirUrlsAndFragmentsOfLocalFiles) {
    ControlWorld world;
    world.WritePage("b.html", "<html><a name=one></a><a name=two></a></html>");
    world.Navigate(world.WritePage("a.html", "<html></html>"));
    world.Load();
    // "dir" joins the rest to the base, here a local folder.
    world.Navigate(u"dir\\b.html#two");
    // The shown address keeps the fragment, while the base URL checked below comes from the file
    // alone.
    EXPECT_EQ(U(world.control->GetUrl()), U(world.PageUrl("b.html")) + "#two");
    world.Load();
    EXPECT_EQ(world.control->GetLoadState(), BrowserControl::kLoaded) << world.sink.lines.back();
    // Focus indexes start at 0, so 1 is the second anchor, the one named two. Without the fragment
    // the first would be no different from a plain load.
    EXPECT_EQ(world.FocusIndex(), 1) << "the fragment's element is focused";
    EXPECT_EQ(U(world.control->GetPageContext().baseUrl), U(ZelString(u"file\\") + world.folder.Path()) + "\\");
}

TEST(Navigation, HostVariablesInTheUrl) {
    ControlWorld world;
    world.WritePage("a.html", "<html></html>");
    world.WritePage("q.html", "<html></html>");
    // Just page gets an answer from the host. The name q is left out on purpose, so that its text
    // stands in for its value and q.html is opened.
    world.sink.variables["page"] = "a";
    world.Navigate(world.PageUrl("[%=page%].html"));
    // Variables are replaced inside Navigate, before a load takes place, which is why the address
    // can be read without a tick.
    EXPECT_EQ(U(world.control->GetUrl()), U(world.PageUrl("a.html")));
    world.Navigate(world.PageUrl("[%=q%].html"));  // unanswered: the name itself
    EXPECT_EQ(U(world.control->GetUrl()), U(world.PageUrl("q.html")));
    EXPECT_EQ(world.sink.Of("EVT_GET_VARIABLE"), (Strings{"EVT_GET_VARIABLE page", "EVT_GET_VARIABLE q"}));
}

// One walk through the history: what each step pushes, and the focus that
// going back restores.
TEST(Navigation, BackRefreshAndHome) {
    ControlWorld world;
    ZelString a = world.WritePage("a.html", "<html><a href=c.html></a><a href=b.html></a></html>");
    ZelString b = world.WritePage("b.html", "<html><a href=c.html></a></html>");
    ZelString c = world.WritePage("c.html", "<html></html>");
    world.Navigate(a);
    world.Load();
    // The key moves the focus from the first link to the second, so the select key opens b.
    // Leaving the page stores the focus index 1 in the entry of a, and Back reads it again further
    // down.
    world.control->HandleMsg(MSG_KEY_PRESS, KEY_NEXT);
    world.Key(KEY_SELECT);  // the second link: b
    EXPECT_EQ(U(world.control->GetUrl()), U(b));
    world.Load();
    EXPECT_EQ(world.History(), (Strings{U(a), U(b)}));
    EXPECT_EQ(world.control->GetPageContext().history.GetAt(0).focusIndex, 1);

    world.control->Refresh();
    // The flag marks the load as one that reopens an entry, so its end does not push the address a
    // second time.
    EXPECT_EQ(world.control->GetNavigationFlags(), BrowserControl::kFromHistory);
    world.Load();
    EXPECT_EQ(world.History(), (Strings{U(a), U(b)})) << "a refresh pushes nothing";

    world.control->Back();
    EXPECT_EQ(U(world.control->GetUrl()), U(a));
    world.Load();
    EXPECT_EQ(world.History(), Strings{U(a)});
    EXPECT_EQ(world.FocusIndex(), 1) << "back restores the focus";

    world.sink.lines.clear();
    // With one entry left there is no earlier page. The control passes the command on to the host
    // and empties the history, so that GoHome and Refresh find nothing to open and the line count
    // stays at 1.
    world.control->Back();
    EXPECT_EQ(world.sink.lines, Strings{"EVT_COMMAND WDLBack"});
    EXPECT_TRUE(world.History().empty());
    world.control->GoHome();
    world.control->Refresh();
    EXPECT_EQ(world.sink.lines.size(), 1u) << "home and refresh without history do nothing";

    for (const ZelString& url : {a, b, c}) {
        world.Navigate(url);
        world.Load();
    }
    // Home is the oldest entry. Three loads give a, b, c, and once home has loaded a is the sole
    // entry left.
    world.control->GoHome();
    world.Load();
    EXPECT_EQ(world.History(), Strings{U(a)});
    EXPECT_EQ(world.control->Forward(), 0);
}

// Going back reopens a local page shown before, also when a page from the
// network asks: the network error page's Back returns to the local page.
TEST(Navigation, BackFromTheNetworkErrorPageReopensTheLocalPage) {
    ControlWorld world;
    ZelString a = world.WritePage("a.html", "<html><title>A</title><a href=http://h/gone.html></a></html>");
    world.Navigate(a);
    world.Load();
    world.Key(KEY_SELECT);
    world.Load();
    ASSERT_EQ(U(world.control->GetTitle()), "Error");
    // The address that failed is an entry too, so going back removes it and lands on the local
    // page before it.
    EXPECT_EQ(world.History(), (Strings{U(a), "http://h/gone.html"}));
    ZelString back(u"WDLBack");
    // The command comes in as a page message, as from the error page's button. The local page may
    // be reopened because it was shown before; an entry that was refused is treated otherwise, as
    // LocalFilesOnlyFromLocalPagesOrTheHost shows.
    world.control->OnUiMessage(EVT_COMMAND, &back);
    world.Load();
    EXPECT_EQ(world.control->GetLoadState(), BrowserControl::kLoaded);
    EXPECT_EQ(U(world.control->GetTitle()), "A");
    EXPECT_EQ(world.History(), Strings{U(a)});
}

TEST(Navigation, PostBodiesAndHeaderLinesInTheHistory) {
    // A GET entry is reopened without the lines it was first sent with.
    ControlWorld get;
    ZelString page = get.WritePage("g.html", "<html></html>");
    get.control->Navigate(page, 0, ZelString(), u"X-A: 1", nullptr, 0);
    EXPECT_EQ(get.control->GetPageContext().request.requestHeaders.GetCount(), 1);
    get.Load();
    get.control->Refresh();
    EXPECT_EQ(get.control->GetPageContext().request.requestHeaders.GetCount(), 0);

    ControlWorld world;
    ZelString url = world.WritePage("a.html", "<html></html>");
    // These are the two sides of the limit for a body kept in the history: 10240 bytes are stored
    // whole, while one byte more leaves the entry with an empty body.
    for (int32_t size : {10240, 10241}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> body(size_t(size), 'x');
        // The blank line inside the header text is skipped, so two lines are counted and not
        // three.
        world.control->Navigate(url, 0, ZelString(), u"X-A: 1\r\n\r\nX-B: 2", body.data(), size);
        EXPECT_EQ(Request(world).post, 1);
        EXPECT_EQ(Request(world).requestHeaders.GetCount(), 2);
        world.Load();
        // A reference to the entry itself, read before Refresh reopens it.
        const PageRequest& pushed = world.control->GetPageContext().history.Last();
        EXPECT_EQ(pushed.body.GetLength(), size == 10240 ? size : 0);
        world.control->Refresh();
        // Sending a POST whose body was dropped would differ from the first request, so the larger
        // case comes back as a GET. Its header lines stay, unlike those of an entry that was a GET
        // from the start.
        EXPECT_EQ(Request(world).post, size == 10240 ? 1 : 0) << "an emptied body reopens as a GET";
        EXPECT_EQ(Request(world).requestHeaders.GetCount(), 2) << "a POST entry keeps its lines";
        world.Load();
    }
}

TEST(Navigation, StopEndsTheLoadAndReturnsToTheShownPage) {
    ControlWorld world;
    ZelString a = world.WritePage("a.html", "<html></html>");
    world.control->Stop();
    EXPECT_TRUE(world.sink.lines.empty()) << "nothing to stop";
    world.Navigate(a);
    world.Load();
    // The pointer is kept to compare identity: the same element after Stop means that the old page
    // was left in place and not built again.
    Element* shown = world.control->GetDocument();
    world.Navigate(world.WritePage("b.html", "<html></html>"));
    world.sink.lines.clear();
    world.control->Stop();
    EXPECT_EQ(world.sink.lines, Strings{"EVT_STOP"});
    EXPECT_EQ(world.control->GetLoadState(), BrowserControl::kLoaded);
    // The address returns to a together with the state, although Navigate had already moved it to
    // b.
    EXPECT_EQ(U(world.control->GetUrl()), U(a));
    // Three ticks are more than the single one a local page needs, so a request still queued would
    // have shown b by now.
    world.Load(3);
    EXPECT_EQ(world.control->GetDocument(), shown) << "the queued request was cancelled";

    // Stop also ends a pending retry.
    ControlWorld net(true);
    FakeStream fake;
    net.Navigate(u"http://h/deck.wml");
    net.Serve(fake, "HTTP/1.1 200 OK\r\nContent-Type: text/vnd.wap.wml\r\n\r\n", "not a deck");
    net.control->Stop();
    net.sink.lines.clear();
    // A retry comes on the fifth tick, so eight ticks would have run one that was still pending.
    net.Load(8);
    EXPECT_TRUE(net.sink.lines.empty());
    EXPECT_EQ(U(net.control->GetPageContext().baseUrl), "http://h/");
}

TEST(Navigation, NamedValuesPreferPageVariables) {
    ControlWorld world;
    ZelString value;
    // Before a page is loaded there is nothing to read or write, and both calls answer -1.
    EXPECT_EQ(world.control->GetNamedValue(u"k", value), -1);
    EXPECT_EQ(world.control->SetNamedValue(u"k", u"1"), -1);
    // The name k is used twice, as a field and as a page parameter, and the parameter's value must
    // win. The name f exists as a field alone, so setting it has to reach the field.
    world.Navigate(world.WritePage(
        "a.html", "<html><v name=k value=field></v><v name=f value=old></v><params><param name=k value=var>"
                  "</param></params></html>"));
    world.Load();
    ASSERT_EQ(world.control->GetNamedValue(u"k", value), 0);
    EXPECT_EQ(U(value), "var");
    EXPECT_EQ(world.control->SetNamedValue(u"f", u"new"), 0);
    ASSERT_EQ(world.control->GetNamedValue(u"f", value), 0);
    EXPECT_EQ(U(value), "new");
    EXPECT_EQ(world.control->GetNamedValue(u"none", value), -1);
}

// A page from the network may not open local files; a local page and the
// host may.
TEST(Navigation, LocalFilesOnlyFromLocalPagesOrTheHost) {
    ControlWorld world(true);
    ZelString secret = world.WritePage("secret.html", "<html><title>secret</title></html>");
    // A link that names a local file: its "file\" prefix is dropped once.
    std::string link = "file\\" + U(secret);
    std::string page = "<html><timer href=" + link + "></timer><a href=" + link + "></a></html>";
    FakeStream fake;
    world.Navigate(u"http://h/p.html");
    world.Serve(fake, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n", page);
    ASSERT_EQ(world.control->GetLoadState(), BrowserControl::kLoaded);
    world.sink.lines.clear();
    // One tick is enough for start, error and failure, because the refusal does not wait for a
    // stream.
    world.control->Update(0);  // the timer navigates through the owner interface
    EXPECT_EQ(world.sink.lines,
              (Strings{"EVT_NAVIGATE_START " + U(secret), "EVT_NETWORK_ERROR", "EVT_LOAD_FAILED"}));
    EXPECT_EQ(U(world.control->GetTitle()), "Error");
    EXPECT_EQ(world.control->GetLoadState(), BrowserControl::kFailed);
    // The refused entry cannot be reopened by the page either.
    world.sink.lines.clear();
    ZelString refresh(u"WDLRefresh");
    world.control->OnUiMessage(EVT_COMMAND, &refresh);
    EXPECT_EQ(world.sink.Of("EVT_NETWORK_ERROR").size(), 1u);
    // Nor by going back to it from a later page: it was never shown.
    FakeStream later;
    world.Navigate(u"http://h/m.html");
    world.Serve(later, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n", "<html><title>M</title></html>");
    // The refused address keeps its place between the two network pages, so a single step back
    // reaches it. Having an entry does not permit opening it: it is refused again with the same
    // three lines.
    ASSERT_EQ(world.History(), (Strings{"http://h/p.html", U(secret), "http://h/m.html"}));
    world.sink.lines.clear();
    ZelString back(u"WDLBack");
    world.control->OnUiMessage(EVT_COMMAND, &back);
    EXPECT_EQ(world.sink.lines,
              (Strings{"EVT_NAVIGATE_START " + U(secret), "EVT_NETWORK_ERROR", "EVT_LOAD_FAILED"}));

    // The host opens it; from the local page, its links open local files.
    ControlWorld local;
    local.WritePage("b.html", "<html><title>B</title></html>");
    // The same kind of target is allowed here because the page that holds the link is itself
    // local.
    local.Navigate(local.WritePage("a.html", "<html><a href=b.html></a></html>"));
    local.Load();
    local.Key(KEY_SELECT);
    local.Load();
    EXPECT_EQ(U(local.control->GetTitle()), "B");
}
