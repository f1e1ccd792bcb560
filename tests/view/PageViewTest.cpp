/*
 * Drives a shown page through engine messages and a clock set by hand, and checks where it
 * scrolls, which entry holds the focus and what gets drawn. Page builds the view, lays out its
 * rows, hands it to the engine and empties g_log before a test begins. Messages go in through
 * Send; the stub nodes and elements write what reaches them to g_log, and the tests compare that
 * list, order included. Time comes from the static UiWorld::now, so the timed tests measure from
 * the value they find there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/host/EventCodes.h"
#include "document/Element.h"
#include "support/LayoutDump.h"
#include "support/TestSupport.h"
#include "support/UiWorld.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekUCMessages.h"
#include "view/PageView.h"
#include "view/TextClickListener.h"
#include "view/TextLabel.h"
#include "zelcore/ZelCanvas.h"

namespace {
std::vector<std::string> g_log;

// Writes focus changes to the log under its name. A code other than EVT_FOCUS_IN is written as
// "out", and the event must come with a null argument.
struct StubElement : Element {
    explicit StubElement(std::string n) : name(std::move(n)) {}
    int32_t HandleEvent(uint32_t code, void* arg) override {
        EXPECT_EQ(arg, nullptr);
        g_log.push_back((code == EVT_FOCUS_IN ? "in " : "out ") + name);
        return 0;
    }
    std::string name;
};

// A node of fixed size that may take the messages sent to it.
class BoxNode : public VekUCNode {
public:
    // The answer is what HandleMsg returns: with 0 a wheel goes on to scroll the page, with 1 the
    // node has taken it and the page stays where it is.
    BoxNode(int32_t w, int32_t h, int32_t answer = 0) : VekUCNode(nullptr, nullptr), m_answer(answer) { SetSize(ZelPoint(w, h)); }
    int32_t HandleMsg(uint32_t msg, intptr_t, intptr_t) override {
        // Only the low byte is written, so a key down reads "msg 2" and a wheel "msg 34" in the
        // expected lists.
        g_log.push_back("msg " + std::to_string(msg & 0xFF));
        return m_answer;
    }

private:
    int32_t m_answer;
};

// A 120 x 100 view with a 6-px bar over rows of the given heights; each row
// holds one 50-wide box.
struct Page {
    // The heights stack up from the top of the content: with rows of 20, box 5 starts at 100. The
    // margins are given without the bar, whose 6 px come on top of the right one.
    explicit Page(std::vector<int32_t> heights, ZelRect margins = ZelRect()) {
        world.AddPageSkin();
        view = PageView::Create(world.engine);
        view->ShowVScrollBar(1);
        view->SetMargins(margins);
        view->SetSize(ZelPoint(120, 100));
        for (int32_t h : heights) {
            view->NewRow(nullptr);
            BoxNode* box = new BoxNode(50, h);
            view->AddInline(box);
            boxes.push_back(box);
        }
        view->Reflow();
        world.engine->ShowForm(view);
        // The shown form is kept by the engine, so the view pointer stays usable after this
        // reference is given up, but only until the form closes.
        view->Release();
        g_log.clear();
    }
    // Entries for the boxes at the given rows.
    void Focusable(std::vector<int32_t> rows) {
        for (int32_t r : rows) {
            // The name is the row's index, not the entry's: with entries on rows 0, 2 and 6, "in
            // 6" means that entry 2 took the focus.
            elements.push_back(std::make_unique<StubElement>(std::to_string(r)));
            // The view gets a bare pointer; the elements vector owns the object and must keep it
            // while the test sends messages.
            view->AddFocusEntry(boxes[size_t(r)], elements.back().get(), nullptr, nullptr);
        }
    }
    int32_t Send(uint32_t msg, intptr_t p1) { return world.engine->HandleMsg(msg, p1, 0); }
    int32_t ScrollY() {
        ZelPoint p;
        view->GetScrollPos(&p);
        return p.y;
    }
    int32_t ScreenY(VekUCNode* node) {
        // A new point is (0, 0), so the conversion gives the node's own top-left corner on the
        // screen.
        ZelPoint p;
        node->ClientToScreen(&p);
        return p.y;
    }

    UiWorld world;
    PageView* view;
    std::vector<BoxNode*> boxes;
    std::vector<std::unique_ptr<StubElement>> elements;
};

// The top bit of the 32-bit value turns the wheel down, and 0 turns it up. Made from an unsigned
// constant, it stays positive where intptr_t has 64 bits.
constexpr intptr_t kWheelDown = intptr_t(0x80000000u);
}  // namespace

TEST(PageView, EmptyFocusListStillScrolls) {
    Page page({20, 20, 20, 20, 20, 20, 20, 20, 20, 20});
    // With no entries there is no index to settle on, so the answer is -1 and no element has the
    // focus.
    EXPECT_EQ(page.view->SetFocusIndex(3), -1);
    EXPECT_EQ(page.view->GetFocusedElement(), nullptr);
    EXPECT_EQ(page.Send(MSG_KEY_PRESS, KEY_NEXT), 0);
    EXPECT_EQ(page.Send(MSG_KEY_UP, KEY_SELECT), 0);
    page.Send(MSG_KEY_DOWN, KEY_DOWN);
    EXPECT_EQ(page.ScrollY(), 5);
    // A key step is 5 px and a wheel step 12, so 5 becomes 17. Two steps back give 5 and then -7,
    // which is held at 0.
    page.Send(MSG_WHEEL, kWheelDown);
    EXPECT_EQ(page.ScrollY(), 17);
    page.Send(MSG_WHEEL, 0);
    page.Send(MSG_WHEEL, 0);
    EXPECT_EQ(page.ScrollY(), 0);  // clamped at the start
    // Twenty steps would make 240, well past the end, so the last ones must leave the scroll at
    // its limit.
    for (int i = 0; i < 20; ++i) page.Send(MSG_WHEEL, kWheelDown);
    EXPECT_EQ(page.ScrollY(), 100);  // content 200, client 100
    // Box 9 starts at 180 in the content; less the scroll of 100 it stands at 80.
    EXPECT_EQ(page.ScreenY(page.boxes[9]), 80);
    EXPECT_TRUE(g_log.empty());
}

TEST(PageView, FocusFollowsTheScroll) {
    Page page({20, 20, 20, 20, 20, 20, 20, 20, 20, 20});
    page.Focusable({0, 2, 6});
    EXPECT_EQ(page.view->GetFocusIndex(), 0);
    EXPECT_TRUE(g_log.empty());  // the first entry takes the focus silently
    page.Send(MSG_KEY_DOWN, KEY_DOWN);  // entry 0 was still in view before the step
    EXPECT_EQ(page.view->GetFocusIndex(), 0);
    // The scroll is 5 before this step, so row 0 starts at -5. The focus passes to entry 1, which
    // is row 2, hence "in 2".
    page.Send(MSG_KEY_DOWN, KEY_DOWN);  // now its top-left had left
    EXPECT_EQ(page.view->GetFocusIndex(), 1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"out 0", "in 2"}));
    for (int i = 0; i < 10; ++i) page.Send(MSG_WHEEL, kWheelDown);  // to the end
    EXPECT_EQ(page.view->GetFocusIndex(), 2);
    g_log.clear();
    // Three steps take the scroll from 100 to 64, where row 6 stands at 56 to 75.
    for (int i = 0; i < 3; ++i) page.Send(MSG_WHEEL, 0);  // entry 2 (120-139) stays in view
    EXPECT_EQ(page.view->GetFocusIndex(), 2);
    // Four more take it to 16. Row 6 would now start at 104, below the view, while row 2 is in it
    // at 24, so the focus goes back one entry.
    for (int i = 0; i < 4; ++i) page.Send(MSG_WHEEL, 0);
    EXPECT_EQ(page.view->GetFocusIndex(), 1);
    std::erase_if(g_log, [](const std::string& e) { return e.rfind("msg", 0) == 0; });  // wheels offered to the node
    EXPECT_EQ(g_log, (std::vector<std::string>{"out 6", "in 2"}));
}

TEST(PageView, NextEntryScrollsItInAndWraps) {
    Page page({20, 20, 20, 20, 20, 20, 20, 20, 20, 20});
    page.Focusable({0, 2, 6});
    page.Send(MSG_KEY_PRESS, KEY_NEXT);
    EXPECT_EQ(page.view->GetFocusIndex(), 1);
    // Row 2 stands at 40 to 59, already in view, so only the focus moves.
    EXPECT_EQ(page.ScrollY(), 0);
    page.Send(MSG_KEY_PRESS, KEY_NEXT);  // row 6 ends at 140: 40 below the view
    EXPECT_EQ(page.view->GetFocusIndex(), 2);
    EXPECT_EQ(page.ScrollY(), 40);
    page.Send(MSG_KEY_PRESS, KEY_NEXT);  // past the last: the first, at the top
    EXPECT_EQ(page.view->GetFocusIndex(), 0);
    EXPECT_EQ(page.ScrollY(), 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"out 0", "in 2", "out 2", "in 6", "out 6", "in 0"}));
}

TEST(PageView, NextEntryBringsBackAPartlyHiddenEntry) {
    // The focused entry is tall; its top has left the view while its centre
    // is still in it. Key 9 scrolls its top back in first, then moves on.
    Page page({10, 80, 20, 20, 20, 20}, ZelRect(0, 10, 0, 0));
    page.Focusable({1, 2});
    // Row 1 runs from 10 to 90 in the content. At a scroll of 24 its top is 14 px above the client
    // area and its centre 26 px below the client top.
    page.view->SetScrollPos(ZelPoint(0, 24));  // moves the rows only
    ASSERT_EQ(page.view->GetFocusIndex(), 0);
    page.Send(MSG_KEY_PRESS, KEY_NEXT);
    EXPECT_EQ(page.view->GetFocusIndex(), 0);
    EXPECT_EQ(page.ScrollY(), 10);
    EXPECT_EQ(page.ScreenY(page.boxes[1]), 10);  // at the client top, below the margin
    page.Send(MSG_KEY_PRESS, KEY_NEXT);
    EXPECT_EQ(page.view->GetFocusIndex(), 1);
}

TEST(PageView, BringIntoViewHonoursTheTopMargin) {
    Page page({20, 20, 20, 20, 20, 20, 20, 20, 20, 20}, ZelRect(0, 10, 0, 0));
    page.Focusable({0, 5});
    // Choosing an entry by index puts its node at the client top, where the next key scrolled row
    // 6 only as far as its bottom needed. Row 5 starts at 100, so the view scrolls by 100.
    EXPECT_EQ(page.view->SetFocusIndex(1), 1);
    EXPECT_EQ(page.ScreenY(page.boxes[5]), 10);  // the node's top at the client top
    // The entry is looked up by its node, and its index is the answer.
    EXPECT_EQ(page.view->FocusNode(page.boxes[0]), 0);
    EXPECT_EQ(page.ScrollY(), 0);
    EXPECT_EQ(page.view->FocusNode(page.boxes[3]), 2);  // not an entry: the count
}

TEST(PageView, EntriesWithoutNodesAreSkipped) {
    Page page({20, 20, 20});
    StubElement orphan("orphan");
    page.Focusable({0});
    page.view->AddFocusEntry(nullptr, &orphan, nullptr, nullptr);
    page.Focusable({2});
    // Entry 1 has no node to scroll to, so the key steps over it from entry 0 to entry 2.
    page.Send(MSG_KEY_PRESS, KEY_NEXT);
    EXPECT_EQ(page.view->GetFocusIndex(), 2);
    // By index the entry can still be chosen. The log is emptied after this so that "in orphan"
    // stays out of the expected list.
    page.view->SetFocusIndex(1);
    g_log.clear();
    EXPECT_EQ(page.Send(MSG_KEY_UP, KEY_SELECT), 0);
    // The focused entry has no node to offer the wheel to, and the rows, 60 high in all, leave
    // nothing to scroll.
    page.Send(MSG_WHEEL, kWheelDown);
    page.Send(MSG_KEY_PRESS, KEY_NEXT);
    EXPECT_EQ(page.view->GetFocusIndex(), 2);
    // No "msg" line may appear: neither the key nor the wheel went to another entry's node. The
    // element without a node is still told that it lost the focus.
    EXPECT_EQ(g_log, (std::vector<std::string>{"out orphan", "in 2"}));
}

TEST(PageView, KeysReachTheFocusedNodeAndAWheelItTakesDoesNotScroll) {
    Page page({20, 20, 20, 20, 20, 20, 20, 20});
    BoxNode* wheelTaker = new BoxNode(50, 20, 1);
    page.boxes[0]->GetParent()->AddChild(wheelTaker);
    // The entry has no element, so focus changes write nothing. As the first entry it takes the
    // focus at once.
    page.view->AddFocusEntry(wheelTaker, nullptr, nullptr, nullptr);
    page.view->Reflow();
    page.Send(MSG_KEY_DOWN, KEY_SELECT);
    // The 160 px of rows could scroll in a view of 100; only the node's answer of 1 keeps the page
    // at 0.
    page.Send(MSG_WHEEL, kWheelDown);
    EXPECT_EQ(page.ScrollY(), 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"msg 2", "msg 34"}));
    page.view->SetKeyScroll(0);
    page.Send(MSG_KEY_DOWN, KEY_DOWN);
    EXPECT_EQ(page.ScrollY(), 0);  // key scrolling off: the key goes to the node
    EXPECT_EQ(g_log.back(), "msg 2");
}

TEST(PageView, HeldKeyRepeats) {
    // The rows are 800 high and leave 700 px to scroll. The expected positions must stay below
    // that, or the clamp at the end would hide how many steps were taken.
    Page page(std::vector<int32_t>(40, 20));
    page.Send(MSG_KEY_DOWN, KEY_DOWN);
    EXPECT_EQ(page.ScrollY(), 5);
    uint32_t t0 = UiWorld::now;
    // Each call sets the clock and runs a single Update, so all the steps due by then have to come
    // out of that one tick.
    auto at = [&](uint32_t ms) {
        UiWorld::now = t0 + ms;
        page.world.engine->Update();
        return page.ScrollY();
    };
    // The first repeat is due at 1100 ms and the next ones every 50 ms, each taken only once its
    // time has passed: 1100 gives nothing, 1101 one step, 1200 the step of 1150, and 1201 that of
    // 1200.
    EXPECT_EQ(at(1000), 5);
    EXPECT_EQ(at(1100), 5);
    EXPECT_EQ(at(1101), 10);
    EXPECT_EQ(at(1200), 15);
    EXPECT_EQ(at(1201), 20);
    EXPECT_EQ(at(1351), 35);  // three due in one slow tick
    const int32_t afterStall = 35 + 5 * PageView::kMaxRepeatsPerTick;
    EXPECT_EQ(at(60000), afterStall);  // a stall does not burst
    // After the capped tick only two steps come 51 ms later; the rest of the missed ones are
    // dropped, not caught up on.
    EXPECT_EQ(at(60051), afterStall + 10);  // and the pace goes on
    page.Send(MSG_KEY_UP, KEY_DOWN);
    EXPECT_EQ(at(70000), afterStall + 10);
}

namespace {
// Counts the pixels of one colour, leaving the top byte out of the comparison. The scan goes row
// by row, so firstY is the topmost match; without a match it is left as it was.
int32_t CountPixels(ZelCanvas* canvas, uint32_t rgb, int32_t* firstY = nullptr) {
    int32_t n = 0;
    for (int32_t y = 0; y < canvas->GetHeight(); ++y) {
        for (int32_t x = 0; x < canvas->GetWidth(); ++x) {
            if ((canvas->GetPixel(x, y) & 0xFFFFFF) == rgb) {
                if (n++ == 0 && firstY) *firstY = y;
            }
        }
    }
    return n;
}
}  // namespace

TEST(PageView, TooltipShowsFromOneToFourSecondsNearItsEntry) {
    Page page({20, 20, 20, 20, 20});
    page.Focusable({1, 4});
    uint32_t t0 = UiWorld::now;
    page.view->ShowTip(u"hint");
    // The lambda holds t0 by reference, so setting t0 again later moves the start of its times
    // too.
    auto drawAt = [&](uint32_t ms, int32_t* firstY = nullptr) {
        UiWorld::now = t0 + ms;
        // The canvas is painted white before each drawing, or pixels of an earlier tip would be
        // counted again.
        page.world.canvas->FillRect(0, 0, 239, 319, 0xFFFFFF);
        page.world.engine->Render();
        return CountPixels(page.world.canvas, 0x202020, firstY);
    };
    EXPECT_EQ(drawAt(1000), 0);
    int32_t y = 0;
    EXPECT_GT(drawAt(1001, &y), 0);
    EXPECT_EQ(y, 39 + 2);  // just below entry 0 (row 1, 20 to 39)
    EXPECT_EQ(drawAt(4000), 0);
    page.view->SetFocusIndex(1);  // row 4 (80 to 99) is in the lower third
    page.view->ShowTip(u"hint");
    // The clock stands at the old start plus 4000 ms, the moment the second tip was asked for, so
    // its times count from here.
    t0 = UiWorld::now;
    EXPECT_GT(drawAt(2000, &y), 0);
    EXPECT_LT(y, 80);  // above the entry
    page.view->ShowTip(u"");
    EXPECT_EQ(drawAt(2000), 0);
}

TEST(PageView, DrawingStaysInsideTheClipAndRestoresIt) {
    Page page({20, 20, 20, 20, 20, 20, 20}, ZelRect(4, 4, 4, 4));
    TextLabel* label = TextLabel::Create(page.world.engine, page.world.engine->FindFrameByKey(8011));
    // A width of -1 asks for the rest of the row. The client is 120 - 4 - 4 - 6 = 106 wide and the
    // box takes 50, which leaves 56.
    label->SetSize(ZelPoint(-1, 16));
    label->SetUnderline(1);
    page.view->AddInline(label);
    label->SetText(u"under the line and more");
    page.Focusable({0, 3});
    page.view->SetBackgroundColor(0x00FF00);
    page.view->Reflow();
    ZelCanvas* canvas = page.world.canvas;
    // A colour used only here, so that a pixel counts as changed when the drawing touched it.
    canvas->FillRect(0, 0, 239, 319, 0x123456);
    const ZelRect clip(10, 10, 80, 70);
    canvas->SetClip(clip);
    page.world.engine->Render();
    ZelRect after;
    canvas->GetClip(&after);
    EXPECT_EQ(after, clip);
    int32_t outside = 0;
    int32_t inside = 0;
    // The scan goes past the 120 x 100 view on the right and below, so drawing beyond the view's
    // own edges is counted as well.
    for (int32_t y = 0; y < 120; ++y) {
        for (int32_t x = 0; x < 130; ++x) {
            bool in = x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom;
            bool changed = (canvas->GetPixel(x, y) & 0xFFFFFF) != 0x123456;
            (in ? inside : outside) += changed;
        }
    }
    EXPECT_EQ(outside, 0);
    // Both edges of a clip belong to it: 80 - 10 + 1 = 71 columns and 70 - 10 + 1 = 61 rows.
    EXPECT_EQ(inside, 71 * 61);  // the background covers all of it
    canvas->SetClip(ZelRect(0, 0, 239, 319));
    page.world.engine->Render();
    // With the clip opened up, x = 1 lies in the left margin of 4 and x = 116 in the bar, which
    // covers 114 to 119.
    EXPECT_EQ(canvas->GetPixel(1, 50) & 0xFFFFFF, 0x00FF00u);    // margins too
    EXPECT_NE(canvas->GetPixel(116, 50) & 0xFFFFFF, 0x00FF00u);  // not the bar
}

namespace {
// A link whose activation replaces the page at once: it closes the form.
struct ClosingLink : TextClickListener {
    ClosingLink(VekKIVEngine* e, std::string n) : engine(e), name(std::move(n)) {}
    int32_t OnTextClick(int32_t, int32_t state) override {
        g_log.push_back("click " + name + " " + std::to_string(state));
        // State 1 is the activation; state 0, sent when the pen goes down, only writes to the log.
        // The form is asked for first because an earlier link may have closed it already.
        if (state == 1 && engine->GetTopForm()) engine->CloseForm(engine->GetTopForm());
        return 0;
    }
    VekKIVEngine* engine;
    std::string name;
};
}  // namespace

TEST(PageView, ActivationThatClosesThePageStopsDelivery) {
    for (bool byPen : {false, true}) {
        SCOPED_TRACE(byPen ? "pen" : "select key");
        UiWorld world;
        VekKIVFrame* frame = world.AddFrame(8011, 0);
        PageView* view = PageView::Create(world.engine);
        view->SetSize(ZelPoint(120, 100));
        ClosingLink first(world.engine, "first");
        ClosingLink second(world.engine, "second");
        for (ClosingLink* link : {&first, &second}) {
            TextLabel* label = TextLabel::Create(world.engine, frame);
            label->SetSize(ZelPoint(50, 16));
            label->SetClickListener(link);
            view->AddInline(label);
            label->SetText(u"link");
            // Both labels lie under the pen (the second stands in for a
            // later node that would still be reached).
            label->SetPos(ZelPoint(0, 0));
            view->AddFocusEntry(label, nullptr, nullptr, nullptr);
        }
        world.engine->ShowForm(view);
        // From here the form is what keeps the view, so closing it inside a click can end the view
        // while the message is still being delivered.
        view->Release();
        g_log.clear();
        if (byPen) {
            world.engine->HandleMsg(MSG_PEN_DOWN, PackPoint(5, 5), 0);
            world.engine->HandleMsg(MSG_PEN_UP, PackPoint(5, 5), 0);
            // The press reaches both labels. On release the first closes the page, and the second
            // must not be called any more.
            EXPECT_EQ(g_log, (std::vector<std::string>{"click first 0", "click second 0", "click first 1"}));
        } else {
            world.engine->HandleMsg(MSG_KEY_DOWN, KEY_SELECT, 0);
            world.engine->HandleMsg(MSG_KEY_UP, KEY_SELECT, 0);
            // The key goes to the focused entry alone and activates it when let go, so the press
            // writes nothing.
            EXPECT_EQ(g_log, (std::vector<std::string>{"click first 1"}));
        }
        EXPECT_EQ(world.engine->GetTopForm(), nullptr);
        // A tick and a drawing must also work with no form left.
        world.engine->Update();
        world.engine->Render();
    }
}

// A handle does not keep its object: one Release ends the view although two handles name it, and
// both then give null instead of an old pointer.
TEST(SlotHandle, GivesItsObjectAndNullOnceTheObjectIsGone) {
    SlotHandle<PageView> none;
    EXPECT_EQ(none.Get(), nullptr);
    PageView* view = PageView::Create(nullptr);
    SlotHandle<PageView> handle = view;
    SlotHandle<PageView> copy = handle;
    EXPECT_EQ(handle.Get(), view);
    EXPECT_EQ(static_cast<VekUCNode*>(copy), view);
    view->Release();
    EXPECT_EQ(handle.Get(), nullptr);
    // A view made later may take the same number: the old handle still
    // names the view that went.
    PageView* later = PageView::Create(nullptr);
    EXPECT_EQ(copy.Get(), nullptr);
    // The same handle can be pointed at a new object after its first one has gone, and can be
    // emptied by assigning null.
    handle = later;
    EXPECT_EQ(handle->GetSlot(), later->GetSlot());
    handle = nullptr;
    EXPECT_EQ(handle.Get(), nullptr);
    later->Release();
}
