// The control's structure: initialisation, tick, paint, input, teardown.
#include <gtest/gtest.h>

#include "ControlFixture.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekUCMessages.h"
#include "view/PageView.h"
#include "zelcore/ZelCanvas.h"
#include "zelcore/ZelFont.h"

namespace {
// The order fixes the focus indexes the tests use: "first" is 0 and "second" is 1.
const char kTwoLinks[] = "<html><a name=first href=x.html></a><a name=second href=y.html></a></html>";

PageView* ViewOf(BrowserControl* control) {
    return control->GetDocument() ? control->GetDocument()->GetView() : nullptr;
}
}  // namespace

TEST(BrowserControl, InitTakesTheGivenManagerOrOwnsAndPumpsTheHostsOne) {
    ControlWorld given(true);
    // A manager passed to Init spares the control the query to the engine.
    EXPECT_EQ(given.engine.managerQueries, 0);
    given.Navigate(u"http://h/a.html");
    // Nobody pumps a given manager: the request stays queued.
    EXPECT_EQ(given.Load(5), 5);
    EXPECT_EQ(given.control->GetLoadState(), BrowserControl::kLoading);

    ControlWorld owned;
    EXPECT_EQ(owned.engine.managerQueries, 1);
    VekKIVEngine* engine = owned.control->GetUiEngine();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->GetCanvas(), owned.canvas);
    EXPECT_EQ(engine->GetHostEngine(), &owned.engine);
    // No HTTP stream yet: the pumped request fails at once.
    owned.Navigate(u"http://h/a.html");
    EXPECT_EQ(owned.Load(), 1);
    EXPECT_EQ(owned.control->GetLoadState(), BrowserControl::kFailed);

    // A second Init keeps the manager and the UI engine.
    owned.control->Init(&owned.engine, nullptr, 5, owned.canvas, ZelPoint(1, 2), ZelPoint(100, 80));
    // The count stays at 1, so no second manager was asked for. Init does take the new host value
    // and puts the failed load back to idle.
    EXPECT_EQ(owned.engine.managerQueries, 1);
    EXPECT_EQ(owned.control->GetUiEngine(), engine);
    EXPECT_EQ(owned.control->GetHostValue(), 5);
    EXPECT_EQ(owned.control->GetLoadState(), BrowserControl::kIdle);
}

TEST(BrowserControl, InputReachesThePageOnlyWhileItIsShownAndIdle) {
    ControlWorld world;
    EXPECT_EQ(world.control->HandleMsg(MSG_KEY_PRESS, KEY_NEXT), 0);  // no page yet
    world.Navigate(world.WritePage("a.html", kTwoLinks));
    world.Load();
    EXPECT_EQ(world.FocusIndex(), 0);

    world.Navigate(world.WritePage("b.html", kTwoLinks));
    ASSERT_EQ(world.control->GetLoadState(), BrowserControl::kLoading);
    EXPECT_EQ(world.control->HandleMsg(MSG_KEY_PRESS, KEY_NEXT), 0);
    // No tick has run since Navigate, so the index is still read from a.html, whose focus the key
    // must not have moved.
    EXPECT_EQ(world.FocusIndex(), 0) << "a key while loading reaches nothing";
    world.Load();
    world.control->HandleMsg(MSG_KEY_PRESS, KEY_NEXT);
    EXPECT_EQ(world.FocusIndex(), 1);

    // Runs the same check for both switches. Each is turned on again before the next, so only one
    // is off at a time.
    for (auto off : {&PlugInControl::SetEnabled, &PlugInControl::SetActive}) {
        (world.control->*off)(0);
        world.control->HandleMsg(MSG_KEY_PRESS, KEY_NEXT);
        EXPECT_EQ(world.FocusIndex(), 1);
        (world.control->*off)(1);
    }
}

TEST(BrowserControl, HostCodesSetTheImageFlagsAndFindTheFocus) {
    ControlWorld world;
    EXPECT_EQ(world.control->HandleMsg(EVT_QUERY_FOCUS_ELEMENT, 0), 0);
    const PageContext& page = world.control->GetPageContext();
    // Bit 0 of the argument decides whether the code acts, and the flag it sets or clears is 2.
    // The rows build on each other: ON with 1 sets 2, OFF with 2 has bit 0 clear and leaves it,
    // OFF with 3 clears it, and ON with 5 sets it again. Reordering them changes the expected
    // flags.
    struct Case {
        uint32_t code;
        intptr_t arg;
        int32_t flags;
    } cases[] = {
        {EVT_IMAGE_CACHE_ON, 0, 0}, {EVT_IMAGE_CACHE_ON, 1, 2}, {EVT_IMAGE_CACHE_OFF, 2, 2},
        {EVT_IMAGE_CACHE_OFF, 3, 0}, {EVT_IMAGE_CACHE_ON, 5, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(world.control->HandleMsg(c.code, c.arg), 0);
        EXPECT_EQ(page.imageRequestFlags, c.flags) << std::hex << c.code << " " << c.arg;
    }
    world.Navigate(world.WritePage("a.html", kTwoLinks));
    world.Load();
    world.control->HandleMsg(MSG_KEY_PRESS, KEY_NEXT);
    // The answer is an element pointer carried in an integer, with 0 for no focus.
    auto* focused = reinterpret_cast<Element*>(world.control->HandleMsg(EVT_QUERY_FOCUS_ELEMENT, 0));
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(ToUtf8(focused->GetName()), "second");
}

TEST(BrowserControl, PaintDrawsTheShownPageWhileVisibleAndGivesTheFontBack) {
    ControlWorld world;
    world.control->Paint();  // nothing shown, no font on the canvas
    world.Navigate(world.WritePage("a.html", kTwoLinks));
    world.Load();
    // The colour in the canvas's own format, so that it can be compared with what GetPixel
    // returns.
    const uint32_t white = world.canvas->GetRealColor(0xFFFFFF);
    auto inked = [&] {
        world.canvas->FillRect(0, 0, 239, 319, white);
        world.control->Paint();
        // The scanned corner, 60 by 40, covers the labels of both links, each 60 by 16 and on a
        // row of its own.
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 60; ++x)
                if (world.canvas->GetPixel(x, y) != white) return true;
        return false;
    };
    world.canvas->SetFont(world.font);
    // The page's text frames share this font object, so a colour left behind by painting would
    // show up in the check below.
    world.font->SetColor(0x123456);
    EXPECT_TRUE(inked());
    EXPECT_EQ(world.canvas->GetFont(), world.font);
    EXPECT_EQ(world.font->GetColor(), 0x123456u);
    world.control->SetVisible(0);
    EXPECT_FALSE(inked());
}

TEST(BrowserControl, PlacementGoesToTheShownPage) {
    ControlWorld world;
    world.control->SetSize(ZelPoint(100, 90));  // no page: only stored
    EXPECT_EQ(world.control->GetSize(), ZelPoint(100, 90));
    world.Navigate(world.WritePage("a.html", kTwoLinks));
    world.Load();
    PageView* view = ViewOf(world.control);
    ASSERT_NE(view, nullptr);
    // The root takes the stored size from its owner while the page is built.
    EXPECT_EQ(view->GetSize(), ZelPoint(100, 90));
    world.control->SetPos(ZelPoint(3, 4));
    world.control->SetSize(ZelPoint(200, 150));
    EXPECT_EQ(view->GetPos(), ZelPoint(3, 4));
    EXPECT_EQ(view->GetSize(), ZelPoint(200, 150));
    EXPECT_TRUE(view->IsVScrollBarVisible());  // style bit 0
}

// The host lets the control go from inside each kind of notification; the
// control finishes the call it is in and goes afterwards.
TEST(BrowserControl, ReleasedFromInsideANotification) {
    const uint32_t codes[] = {EVT_NAVIGATE_START, EVT_PAGE_TEXT, EVT_LOAD_DONE, EVT_NETWORK_ERROR, EVT_LOAD_FAILED,
                              EVT_FOCUS_IN, EVT_COMMAND};
    for (uint32_t code : codes) {
        SCOPED_TRACE(EventCodeName(code));
        {
            // The inner block ends the world before the count of live roots is checked.
            ControlWorld world;
            world.WritePage("a.html", "<html><a cmd=Other></a></html>");
            world.sink.onMessage = [&](uint32_t c, intptr_t) {
                // Setting the pointer to null tells Load and the world's destructor that the
                // control is gone, and the test for null stops a repeated notification from
                // releasing it twice.
                if (c == code && world.control) {
                    world.control->Release();
                    world.control = nullptr;
                }
            };
            // The two error codes need a page that isn't in the folder; the others come from
            // loading a.html or from the key press on its link.
            bool missing = code == EVT_NETWORK_ERROR || code == EVT_LOAD_FAILED;
            world.Navigate(world.PageUrl(missing ? "none.html" : "a.html"));
            // The control may already be gone after Navigate, as with EVT_NAVIGATE_START, so each
            // step asks again.
            if (world.control) world.Load();
            if (world.control) world.Key(KEY_SELECT);
            // Also proves that the notification arrived, since only the hook clears the pointer.
            EXPECT_EQ(world.control, nullptr);
        }
        // Releasing in the middle of a notification must still destroy the page's root, whether it
        // was shown or half built.
        EXPECT_EQ(ProbeRoot::alive, 0);
    }
}
