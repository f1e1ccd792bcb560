/*
 * Checks the drawing of 3x3 boxes, the scroll bar and the edit box. The drawing tests paint an
 * item with differently coloured cells and read canvas rows back as letters. The widget tests pass
 * pen and key messages straight to HandleMsg, then compare the widget's state and what Recorder or
 * EditLog was told.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "support/UiWorld.h"
#include "vekstdui/CommandListener.h"
#include "vekstdui/EditListener.h"
#include "vekstdui/VekKIV3x3Item.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekKIVFrame.h"
#include "vekstdui/VekTextEntry.h"
#include "vekstdui/VekUCEditBox.h"
#include "vekstdui/VekUCMessages.h"
#include "vekstdui/VekUCScrollBar.h"
#include "vekstdui/kivDraw.h"
#include "zelcore/ZelCanvas.h"
#include "zelcore/ZelImage.h"

namespace {
// Row y of the canvas as letters: c for the corner colour, e edge, m
// centre, . untouched.
std::string RowOf(ZelCanvas* canvas, int32_t y, int32_t width) {
    std::string s;
    for (int32_t x = 0; x < width; ++x) {
        // The mask drops the top byte, so just the colour is compared.
        uint32_t p = canvas->GetPixel(x, y) & 0xFFFFFF;
        s += p == 0x0000FF ? 'c' : p == 0x00FF00 ? 'e' : p == 0xFF0000 ? 'm' : '.';
    }
    return s;
}

// Cells 0, 2, 6 and 8 are the corners, the odd ones the edges and 4 the centre. Edge and centre
// images are 1 x 1, so a longer run of their colour shows stretching. The caller releases the
// item.
VekKIV3x3Item* ColouredItem(int32_t cornerSize) {
    VekKIV3x3Item* item = VekKIV3x3Item::Create();
    ZelImage* corner = UiWorld::SolidImage(cornerSize, cornerSize, 0x0000FF);
    ZelImage* edge = UiWorld::SolidImage(1, 1, 0x00FF00);
    ZelImage* centre = UiWorld::SolidImage(1, 1, 0xFF0000);
    for (int32_t i : {0, 2, 6, 8}) item->SetCell(i, corner);
    for (int32_t i : {1, 3, 5, 7}) item->SetCell(i, edge);
    item->SetCell(4, centre);
    for (ZelImage* img : {corner, edge, centre}) img->Release();
    return item;
}
}  // namespace

TEST(kivDraw3x3, CornersKeepTheirSizeEdgesAndCentreStretch) {
    UiWorld world(12, 8);
    VekKIV3x3Item* item = ColouredItem(2);
    EXPECT_EQ(item->GetLeft(), 2);
    EXPECT_EQ(item->GetBottom(), 2);
    // The box covers x 1 to 8 and y 1 to 5. Two corners of 2 px leave a middle 4 wide and 1 high,
    // so row 3 is the one row with the centre colour.
    kivDraw3x3(world.canvas, item, 1, 1, 8, 5);
    EXPECT_EQ(RowOf(world.canvas, 0, 10), "..........");
    EXPECT_EQ(RowOf(world.canvas, 1, 10), ".cceeeecc.");
    EXPECT_EQ(RowOf(world.canvas, 3, 10), ".eemmmmee.");
    EXPECT_EQ(RowOf(world.canvas, 5, 10), ".cceeeecc.");
    EXPECT_EQ(RowOf(world.canvas, 6, 10), "..........");
    // Narrower than both corners: no middle, nothing outside the box.
    UiWorld small(12, 8);
    // The corners need 4 px and the box has 3, so they fill the row between them and must not
    // reach x 3.
    kivDraw3x3(small.canvas, item, 0, 0, 3, 3);
    EXPECT_EQ(RowOf(small.canvas, 0, 5), "ccc..");
    EXPECT_EQ(RowOf(small.canvas, 3, 5), ".....");
    kivDraw3x3(small.canvas, item, 6, 0, 0, 5);   // empty: nothing
    kivDraw3x3(small.canvas, item, 6, 0, -4, 5);
    // The row is as before: a width of -4 does not draw leftwards from x 6 either.
    EXPECT_EQ(RowOf(small.canvas, 0, 12), "ccc.........");
    item->Release();
}

TEST(kivDraw3x3, StaysInsideTheClip) {
    UiWorld world(12, 8);
    VekKIV3x3Item* item = ColouredItem(2);
    world.canvas->SetClip(ZelRect(3, 0, 6, 7));
    kivDraw3x3(world.canvas, item, 0, 0, 10, 4);
    // The top edge runs from x 2 to 7, and the clip, whose right side is inclusive here, leaves x
    // 3 to 6 of it.
    EXPECT_EQ(RowOf(world.canvas, 0, 12), "...eeee.....");
    item->Release();
}

namespace {
struct Recorder : CommandListener {
    int32_t OnCommand(int32_t id, intptr_t value, intptr_t) override {
        calls.push_back({id, int32_t(value)});
        return 0;
    }
    std::vector<std::pair<int32_t, int32_t>> calls;
};
}  // namespace

TEST(VekUCScrollBar, KeepsItsPositionInRangeAndReportsDrags) {
    UiWorld world;
    VekKIVFrame* frame = world.AddFrame(8002, 5);
    EXPECT_EQ(VekUCScrollBar::Create(world.engine, nullptr), nullptr);
    VekUCScrollBar* bar = VekUCScrollBar::Create(world.engine, frame);
    EXPECT_EQ(bar->GetSize().x, 8);
    bar->SetSize(ZelPoint(8, 100));
    bar->SetMax(200);
    // The body size is a share of 65536, which is the whole bar and the upper limit. 32768 is
    // half, hence a thumb of 50 on a bar of 100.
    bar->SetBodySize(1 << 20);
    EXPECT_EQ(bar->GetBodySize(), 65536);
    bar->SetBodySize(32768);  // thumb 50 of 100
    bar->SetPosition(500);
    EXPECT_EQ(bar->GetPosition(), 200);
    bar->SetPosition(-3);
    EXPECT_EQ(bar->GetPosition(), 0);
    Recorder rec;
    bar->SetCommandListener(&rec);
    EXPECT_EQ(bar->HandleMsg(MSG_PEN_DOWN, PackPoint(20, 50), 0), 0);  // beside the bar
    // The thumb of 50 leaves 50 px of travel. Centred on 50 its top is at 25, half of the travel,
    // so the position is 100 of 200. At 99 the top would be 74, which is held at 50 and gives 200.
    EXPECT_EQ(bar->HandleMsg(MSG_PEN_DOWN, PackPoint(4, 50), 0), 1);   // thumb centre at 50: half way
    EXPECT_EQ(bar->HandleMsg(MSG_PEN_OTHER, PackPoint(30, 99), 0), 1); // dragging follows off the bar
    EXPECT_EQ(bar->HandleMsg(MSG_PEN_UP, PackPoint(30, 99), 0), 1);
    EXPECT_EQ(bar->HandleMsg(MSG_PEN_OTHER, PackPoint(4, 10), 0), 0);
    // The pen-up at an unchanged place adds no report, and neither does the move after it, since
    // the drag is over.
    EXPECT_EQ(rec.calls, (std::vector<std::pair<int32_t, int32_t>>{{0, 100}, {0, 200}}));
    bar->Release();
}

namespace {
// Serves as both listener and text entry. An empty answer acts as a cancelled entry: EnterText
// returns 0 and leaves the text alone.
struct EditLog : EditListener, VekTextEntry {
    int32_t OnEditSelect(VekUCEditBox*, int32_t state) override {
        log.push_back("select " + std::to_string(state));
        return 0;
    }
    int32_t OnEditChange(VekUCEditBox* box) override {
        log.push_back("change " + ToUtf8(box->GetText()));
        return 0;
    }
    int32_t EnterText(VekUCEditBox*, ZelString& text) override {
        if (answer.empty()) return 0;
        text = Z(answer);
        return 1;
    }
    std::vector<std::string> log;
    std::string answer;
};
}  // namespace

TEST(VekUCEditBox, SelectAsksTheHostsTextEntry) {
    UiWorld world;
    VekKIVFrame* frame = world.AddFrame(8005, 11);
    VekUCEditBox* box = VekUCEditBox::Create(world.engine, frame);
    box->SetSize(ZelPoint(40, 20));
    EditLog edit;
    box->SetEditListener(&edit);
    // The listener is already set, yet this call is not reported: the log checked below holds just
    // the selection.
    box->SetText(u"old", 1);
    // Without a text entry the box is only selected.
    box->HandleMsg(MSG_KEY_DOWN, KEY_SELECT, 0);
    box->HandleMsg(MSG_KEY_UP, KEY_SELECT, 0);
    EXPECT_EQ(edit.log, (std::vector<std::string>{"select 0"}));

    world.engine->SetTextEntry(&edit);
    edit.log.clear();
    edit.answer = "new text";
    box->HandleMsg(MSG_KEY_UP, KEY_SELECT, 0);  // no key-down before: nothing
    EXPECT_TRUE(edit.log.empty());
    // A pen tap inside the box does the same as a key press and release. The selection is reported
    // first, and by the time of the change report the box already holds the new text.
    box->HandleMsg(MSG_PEN_DOWN, PackPoint(5, 5), 0);
    box->HandleMsg(MSG_PEN_UP, PackPoint(5, 5), 0);
    EXPECT_EQ(edit.log, (std::vector<std::string>{"select 0", "change new text"}));
    EXPECT_EQ(box->GetText(), u"new text");
    // The whole text is 8 characters of 6 px, 48 in all, which is over 40 and forces the break.
    EXPECT_EQ(box->GetLineCount(), 2);  // "new " and "text" at 40 px

    box->SetPasswdEdit(1);
    // Six stars take 36 px and a seventh would need 42. With the space masked too, there is no
    // earlier place to break.
    EXPECT_EQ(box->GetLine(0), u"******");  // masked: one word, cut at the width
    // edit is declared after world and so is destroyed before it; the engine must let go of the
    // pointer first.
    world.engine->SetTextEntry(nullptr);
    box->Release();
}
