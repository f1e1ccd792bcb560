// What a host reads from the control while and after it loads a page, over
// HTTP and from a local file, and the style and colours it sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlFixture.h"
#include "core/host/ByteBuffer.h"
#include "core/host/NetCodes.h"
#include "document/PageContext.h"
#include "vekstdui/VekUCMessages.h"
#include "zelcore/ZelStrings.h"

using Strings = std::vector<std::string>;
using Response = ScriptedTransport::Response;

namespace {

// ControlWorld then takes the control from the plug-in object and registers no probe tags, so the
// pages below are built by the plug-in's own tags.
ControlWorld::Setup PlugInWorld() {
    ControlWorld::Setup setup;
    setup.plugIn = true;
    return setup;
}

// A page of the plug-in's tags: a title and lines rows of text, padded to
// size bytes.
std::string Page(const std::string& title, int lines, size_t size) {
    std::string page = "<html><head><title>" + title + "</title></head><body>";
    for (int i = 0; i < lines; ++i) page += "line " + std::to_string(i) + "<br>";
    page += "</body></html>";
    // Spaces after the closing tag make the body longer without adding rows. Page("Remote", 40,
    // 6000) has 490 bytes of markup and gets 5510 spaces. The comparison keeps the unsigned
    // subtraction from wrapping, so a size of 0 just means no padding.
    return page + std::string(size > page.size() ? size - page.size() : 0, ' ');
}

// Copies the texts out, because the control may empty its own list later in the load. A null list
// gives an empty result.
Strings Lines(const ZelStrings* list) {
    Strings out;
    for (int32_t i = 0; list && i < list->GetCount(); ++i) out.push_back(ToUtf8(*list->GetAt(i)));
    return out;
}

// What a host sees of the control on every notification and after every
// tick of one load.
struct Watch {
    std::vector<int32_t> progress;
    Strings headersAtPageText;
    Strings headersAtLoadDone;
    std::vector<int32_t> states;

    // Takes over the sink's single hook, replacing one set before. The hook keeps this and world
    // by reference, so a Watch has to stay in place and alive while pages load.
    explicit Watch(ControlWorld& world) {
        world.sink.onMessage = [this, &world](uint32_t code, intptr_t) {
            if (code == EVT_PAGE_TEXT) headersAtPageText = Lines(world.control->GetResponseHeaders());
            if (code == EVT_LOAD_DONE) headersAtLoadDone = Lines(world.control->GetResponseHeaders());
        };
    }
    // Notes a value only when it differs from the last one noted, so the lists show the steps and
    // not the number of ticks. Both values are read after Update, which is why the closing state
    // and progress are noted before the loop condition ends the loop. The limit of 100 ticks keeps
    // a stuck load from hanging the test.
    void Load(ControlWorld& world) {
        for (int i = 0; i < 100 && world.control->GetLoadState() == BrowserControl::kLoading; ++i) {
            world.control->Update(0);
            const int32_t p = world.control->GetProgress();
            if (progress.empty() || progress.back() != p) progress.push_back(p);
            const int32_t state = world.control->GetLoadState();
            if (states.empty() || states.back() != state) states.push_back(state);
        }
    }
};

}  // namespace

TEST(Accessors, AnHttpPageGivesItsStateTitleUrlHeadersBodyAndSizes) {
    ControlWorld world(PlugInWorld());
    BrowserControl* control = world.control;
    ZelStrings history;
    EXPECT_EQ(control->GetHistoryUrls(history), 0);
    EXPECT_EQ(history.GetCount(), 0);
    EXPECT_EQ(control->GetLoadState(), BrowserControl::kIdle);
    EXPECT_EQ(control->GetViewSize(), control->GetSize()) << "no page yet";
    EXPECT_EQ(control->GetContentSize(), control->GetSize());
    EXPECT_EQ(control->GetScrollPos(), ZelPoint(0, 0));

    ScriptedServer server([&](ScriptedTransport& t) {
        Response r;
        r.headers = "Content-Type: text/html\r\nX-Test: one\r\n";
        r.body = Page("Remote", 40, 6000);
        // Two pieces give the load a stop at half the body; the 75 in the expected progress
        // depends on it.
        r.pieces = 2;
        t.Answer(r);
    });
    // Has to be set before the request is pumped: ControlEngine answers the transport key with
    // null as long as http is null.
    world.engine.http = &server;
    Watch watch(world);
    const char post[] = "a=1&b=2";
    // The length 7 leaves out the terminating zero of the array. The request body is therefore
    // compared by its own length further down, not as a C string.
    control->Navigate(u"http://acc.test/p.html", 0, u"", u"", reinterpret_cast<const uint8_t*>(post), 7);
    EXPECT_EQ(control->GetLoadState(), BrowserControl::kLoading);
    const ByteBuffer* body = control->GetRequestBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(body->GetData()), size_t(body->GetLength())), post);
    watch.Load(world);
    // Half the body in: 75.
    EXPECT_EQ(watch.progress, (std::vector<int32_t>{0, 15, 30, 50, 75, 100}));
    EXPECT_EQ(watch.states, (std::vector<int32_t>{BrowserControl::kLoading, BrowserControl::kLoaded}));
    EXPECT_EQ(ToUtf8(control->GetTitle()), "Remote");
    EXPECT_EQ(ToUtf8(control->GetUrl()), "http://acc.test/p.html");
    // The copy made at EVT_PAGE_TEXT is searched, as the list is already empty at EVT_LOAD_DONE.
    EXPECT_NE(std::find(watch.headersAtPageText.begin(), watch.headersAtPageText.end(), "X-Test: one"),
              watch.headersAtPageText.end())
        << ::testing::PrintToString(watch.headersAtPageText);
    EXPECT_TRUE(watch.headersAtLoadDone.empty()) << "the history push empties them";
    EXPECT_EQ(control->GetHistoryUrls(history), 1);
    EXPECT_EQ(Lines(&history), Strings{"http://acc.test/p.html"});

    // The page's view: its client area (less the scroll bar), its content
    // and where it is scrolled to.
    const ZelPoint view = control->GetViewSize();
    const ZelPoint content = control->GetContentSize();
    // Forty rows are higher than the 320 pixels of the control. The scroll bar therefore takes
    // width from the view, and the key press below has somewhere to scroll to.
    EXPECT_LT(view.x, control->GetSize().x);
    EXPECT_EQ(content.x, view.x);
    EXPECT_GT(content.y, control->GetSize().y);
    world.Key(KEY_DOWN);
    EXPECT_GT(control->GetScrollPos().y, 0);

    // The next page fails: state 3, and the URL stays the one asked for.
    server.respond = [](ScriptedTransport& t) {
        // The request fails after its first stage, with no headers or body sent. The engine still
        // points at the same server, so replacing respond is enough.
        t.Send(NET_STAGE_1);
        t.Send(NET_FAILED);
    };
    world.Navigate(u"http://acc.test/gone.html");
    world.Load();
    EXPECT_EQ(control->GetLoadState(), BrowserControl::kFailed);
    EXPECT_EQ(ToUtf8(control->GetUrl()), "http://acc.test/gone.html");
}

TEST(Accessors, ALocalPageGivesItsStateTitleUrlAndProgress) {
    ControlWorld world(PlugInWorld());
    const ZelString url = world.WritePage("local.html", Page("Local", 2, 0));
    Watch watch(world);
    world.Navigate(url);
    watch.Load(world);
    EXPECT_EQ(watch.progress.back(), 100);
    EXPECT_EQ(world.control->GetLoadState(), BrowserControl::kLoaded);
    EXPECT_EQ(ToUtf8(world.control->GetTitle()), "Local");
    EXPECT_EQ(world.control->GetUrl(), url);
    // Without posted bytes the request body is still an object, with length 0, and not null.
    EXPECT_TRUE(world.control->GetRequestBody()->GetLength() == 0);
    EXPECT_LT(world.control->GetContentSize().y, world.control->GetViewSize().y) << "a short page";
    EXPECT_EQ(world.control->GetScrollPos(), ZelPoint(0, 0));
}

// Style bit 1 shows or hides the scroll bar at once; the page colours go to
// the next pages.
TEST(Accessors, StyleAndPageColoursReachThePage) {
    ControlWorld world(PlugInWorld());
    world.WritePage("long.html", Page("Long", 40, 0));
    world.Navigate(world.PageUrl("long.html"));
    world.Load();
    const int32_t full = world.control->GetSize().x;
    ASSERT_LT(world.control->GetViewSize().x, full);
    // The first argument holds the bits to set, the second those to clear: style 7 without bit 1
    // is 6, and setting the bit again brings back 7. The view width is read without a tick in
    // between, so the change has to take effect inside the call.
    world.control->ModifyStyle(0, 1);
    EXPECT_EQ(world.control->GetStyle(), 6);
    EXPECT_EQ(world.control->GetViewSize().x, full);
    world.control->ModifyStyle(1, 0);
    EXPECT_LT(world.control->GetViewSize().x, full);
    EXPECT_EQ(world.control->GetStyle(), 7);

    world.control->SetPageColor(0, 0x112233);
    world.control->SetPageColor(1, 0x445566);
    world.control->SetPageColor(2, 0x778899);
    world.control->SetPageColor(3, 0xFFFFFF);
    // Index 1 here reaches the same text colour as SetPageColor(1), so 0x010203 replaces 0x445566
    // and the order of the two calls matters. The call with index 3 must leave the three colours
    // checked below alone.
    world.control->SetFocusColor(1, 0x010203);
    const PageContext& page = world.control->GetPageContext();
    EXPECT_EQ(page.defaultBackgroundColor, 0x112233u);
    EXPECT_EQ(page.defaultTextColor, 0x010203u);
    EXPECT_EQ(page.defaultLinkColor, 0x778899u);
}
