/*
 * Drives the widgets by calling HandleMsg, Paint and Update on them directly, then checks what
 * came out: the widget's own state, the calls its listener or painter received, and pixels of the
 * world's canvas. The check box tests share a fixture that also shows a recording form, so
 * messages the box posts can be counted after the engine has run. Each test builds its own world
 * and releases its widget while that world still exists.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/host/BlockPainter.h"
#include "support/UiWorld.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekKIVFrame.h"
#include "vekstdui/VekUCMessages.h"
#include "view/CheckBox.h"
#include "view/CheckListener.h"
#include "view/ClickPanel.h"
#include "view/CustomDrawNode.h"
#include "view/PanelClickListener.h"
#include "view/ProgressBar.h"
#include "view/ProgressSource.h"
#include "zelcore/ZelCanvas.h"
#include "zelcore/ZelImage.h"

namespace {

// Packs a pen position as the messages carry it: x in the low 16 bits, y above them, so Pen(2, 3)
// is 0x00030002. Coordinates must lie in 0..65535, as a negative x would set the bits that belong
// to y.
intptr_t Pen(int32_t x, int32_t y) { return intptr_t(uint32_t(x) | uint32_t(y) << 16); }

// A shown form that records the messages posted to the engine.
class RecordingForm : public VekUCNode {
public:
    explicit RecordingForm(VekKIVEngine* engine) : VekUCNode(engine, nullptr) {}
    void Releasei() override { delete this; }
    int32_t HandleMsg(uint32_t msg, intptr_t p1, intptr_t) override {
        posted.push_back({msg, p1});
        return 0;
    }
    std::vector<std::pair<uint32_t, intptr_t>> posted;
};

// The answer goes back to the box: with 1 it posts its message, with 0 it does not. The recorded
// state is not the checked value, since a plain box toggled to 1, 0, 1 hands over 1 each time.
struct CheckRecorder : CheckListener {
    int32_t answer = 1;
    std::vector<int32_t> states;
    int32_t OnCheck(int32_t, int32_t state, intptr_t) override {
        states.push_back(state);
        return answer;
    }
};

// A box at (0, 0), 10 x 12, with command id 7.
struct BoxWorld {
    // Must stay the first member: the initialisers of frame and form use it, and being destroyed
    // last it outlives the listener and the box.
    UiWorld world;
    VekKIVFrame* frame = world.AddFrame(8007, 10);
    RecordingForm* form = new RecordingForm(world.engine);
    CheckRecorder listener;
    CheckBox* box;

    explicit BoxWorld(bool radio) {
        frame->size = ZelPoint(10, 12);
        // Set before Create, which is given the frame to build the box from.
        frame->radio = radio;
        world.engine->ShowForm(form);
        // Drops the creator's reference only; the engine keeps the shown form, and Posts goes on
        // reading it through the raw pointer.
        form->Release();
        box = CheckBox::Create(world.engine, frame);
        box->SetSize(ZelPoint(10, 12));  // no image or caption to size it
        box->SetCommandId(7);
        box->SetCheckListener(&listener);
    }
    // Runs before any member is destroyed, so the box goes while its listener and engine are still
    // there.
    ~BoxWorld() { box->Release(); }
    // Posted messages reach the form only when the engine updates, so that comes first. Clearing
    // the list makes each call count just what arrived since the last one.
    int32_t Posts() {
        world.engine->Update();
        int32_t n = int32_t(form->posted.size());
        form->posted.clear();
        return n;
    }
};

}  // namespace

TEST(CheckBox, SelectKeyTogglesPlainBoxesAndChecksRadios) {
    BoxWorld plain(false);
    for (int32_t expected : {1, 0, 1}) {
        plain.box->HandleMsg(MSG_KEY_UP, KEY_SELECT, 0);
        EXPECT_EQ(plain.box->IsChecked(), expected);
    }
    EXPECT_EQ(plain.listener.states, (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(plain.Posts(), 3);

    BoxWorld radio(true);
    radio.box->HandleMsg(MSG_KEY_UP, KEY_SELECT, 0);
    EXPECT_EQ(radio.box->IsChecked(), 1);
    // Checked already: neither the key nor the pen changes or reports it.
    radio.box->HandleMsg(MSG_KEY_UP, KEY_SELECT, 0);
    radio.box->HandleMsg(MSG_PEN_DOWN, Pen(2, 2), 0);
    // The release is still answered with 1, as handled, though the box stays as it was.
    EXPECT_EQ(radio.box->HandleMsg(MSG_PEN_UP, Pen(2, 2), 0), 1);
    EXPECT_EQ(radio.box->IsChecked(), 1);
    // Two calls for a single change: a listener call with 0 does not mean that the box was
    // switched.
    EXPECT_EQ(radio.listener.states, (std::vector<int32_t>{1, 0}));
}

TEST(CheckBox, PenReleaseCountsOnlyInsideAfterAPressInside) {
    BoxWorld w(false);
    EXPECT_EQ(w.box->HandleMsg(MSG_PEN_UP, Pen(2, 2), 0), 0);  // no press before
    w.box->HandleMsg(MSG_PEN_DOWN, Pen(2, 2), 0);
    EXPECT_EQ(w.box->HandleMsg(MSG_PEN_UP, Pen(50, 50), 0), 0);
    EXPECT_EQ(w.box->IsChecked(), 0);
    // The press stays pending until a release inside.
    EXPECT_EQ(w.box->HandleMsg(MSG_PEN_UP, Pen(3, 3), 0), 1);
    EXPECT_EQ(w.box->IsChecked(), 1);
    EXPECT_EQ(w.listener.states, (std::vector<int32_t>{0, 1}));
}

TEST(CheckBox, RefusedOrDisabledReportsPostNothing) {
    BoxWorld w(false);
    w.listener.answer = 0;
    w.box->HandleMsg(MSG_KEY_UP, KEY_SELECT, 0);
    // The listener's 0 does not undo the toggle; it only holds back the post.
    EXPECT_EQ(w.box->IsChecked(), 1);
    EXPECT_EQ(w.Posts(), 0);
    w.box->SetEnabled(0);
    w.box->HandleMsg(MSG_KEY_UP, KEY_SELECT, 0);
    EXPECT_EQ(w.box->IsChecked(), 1);
    // Still the one report from before SetEnabled(0): a disabled box neither toggles nor calls its
    // listener.
    EXPECT_EQ(w.listener.states.size(), 1u);
    EXPECT_EQ(w.box->SetColor(4, 1), -1);
    EXPECT_EQ(w.box->SetImage(-1, nullptr), -1);
    EXPECT_EQ(w.box->GetFont(4), nullptr);
}

TEST(CheckBox, SizedToCaptionAndDrawsTheImageOfItsState) {
    BoxWorld w(false);
    ZelImage* off = UiWorld::SolidImage(4, 4, 0x0000FF);
    ZelImage* on = UiWorld::SolidImage(4, 4, 0xFF0000);
    w.box->SetImage(0, off);
    w.box->SetImage(1, on);
    // The box has to hold its own references from here on, because Paint below still draws from
    // these images.
    off->Release();
    on->Release();
    w.box->SetCaption(u"abc");  // 3 x 6 px + the image
    // Width is 18 for the text plus 4 for the image; the height is that of the text line, the
    // taller of the two.
    EXPECT_EQ(w.box->GetSize(), ZelPoint(22, 12));
    w.box->SetChecked(1);
    w.box->Paint();
    EXPECT_EQ((w.world.canvas->GetPixel(1, 1) & 0xFFFFFF), 0xFF0000u);
}

TEST(ProgressBar, BarAndPercentageStayInRange) {
    UiWorld world;
    ProgressBar* bar = ProgressBar::Create(world.engine, nullptr);
    struct Case {
        int32_t max, pos, width;
        const char16_t* text;
    };
    // The bar is pos * width / max with pos held within 0..max: 30 * 200 / 120 = 50. A max of 0 or
    // less gives no bar and no text, which also avoids dividing by zero. In the last row
    // 1000000000 * 200 does not fit in 32 bits, so the product needs a wider type.
    const Case cases[] = {
        {120, 30, 50, u"25%"},
        {0, 30, 0, u""},
        {-5, 3, 0, u""},
        {100, 250, 200, u"100%"},                   // more than announced
        {100, -4, 0, u"0%"},
        {2000000000, 1000000000, 100, u"50%"},    // no 32-bit overflow
    };
    for (const Case& c : cases) {
        bar->SetMax(c.max);
        bar->SetPosition(c.pos);
        EXPECT_EQ(bar->BarWidth(200), c.width) << c.max << " " << c.pos;
        EXPECT_EQ(bar->Text(), ZelString(c.text)) << c.max << " " << c.pos;
    }
    bar->SetCaption(u"loading");
    // A caption takes the place of the percentage, which would be 50% here.
    EXPECT_EQ(bar->Text(), ZelString(u"loading"));
    EXPECT_EQ(bar->SetFont(4, nullptr), -1);
    bar->Release();
}

TEST(ProgressBar, DisabledDrawsWithItsSecondPair) {
    UiWorld world;
    VekKIVFrame* frame = world.AddFrame(8014, 4);
    frame->size = ZelPoint(200, 20);
    ProgressBar* bar = ProgressBar::Create(world.engine, frame);
    // The pixels read below must show bare skin, so no percentage text may cover them.
    bar->SetFont(0, nullptr);
    bar->SetFont(2, nullptr);
    const uint32_t colours[] = {0x111111, 0x222222, 0x333333, 0x444444};
    // Items 0 and 1 serve the enabled bar, 2 and 3 the disabled one; in each pair the first is the
    // background and the second the filled part. Every cell gets the same colour, so it does not
    // matter which cell a tested pixel falls in.
    for (int32_t i = 0; i < 4; ++i) {
        VekKIV3x3Item* item = VekKIV3x3Item::Create();
        ZelImage* image = UiWorld::SolidImage(1, 1, colours[i]);
        for (int32_t cell = 0; cell < VekKIV3x3Item::kCells; ++cell) item->SetCell(cell, image);
        image->Release();
        bar->SetSkinItem(i, item);
        item->Release();
    }
    bar->SetMax(120);
    bar->SetPosition(30);
    bar->SetEnabled(0);
    bar->Paint();
    EXPECT_EQ((world.canvas->GetPixel(10, 10) & 0xFFFFFF), 0x444444u);
    EXPECT_EQ((world.canvas->GetPixel(100, 10) & 0xFFFFFF), 0x333333u);
    bar->SetEnabled(1);
    bar->Paint();
    // 30 of 120 over 200 pixels fills columns 0 to 49, so 49 is the last filled pixel and 50 the
    // first of the background.
    EXPECT_EQ((world.canvas->GetPixel(49, 10) & 0xFFFFFF), 0x222222u);
    EXPECT_EQ((world.canvas->GetPixel(50, 10) & 0xFFFFFF), 0x111111u);
    bar->Release();
}

TEST(Widgets, ClickPanelReportsPressAndRelease) {
    struct Recorder : PanelClickListener {
        std::vector<int32_t> states;
        int32_t OnPanelClick(int32_t, int32_t state) override {
            states.push_back(state);
            return 0;
        }
    } recorder;
    UiWorld world;
    ClickPanel* panel = ClickPanel::Create(world.engine, nullptr);
    panel->SetSize(ZelPoint(10, 10));
    panel->SetClickListener(&recorder);
    panel->HandleMsg(MSG_KEY_UP, KEY_SELECT, 0);  // no press: nothing
    panel->HandleMsg(MSG_KEY_DOWN, KEY_SELECT, 0);
    panel->HandleMsg(MSG_KEY_UP, KEY_SELECT, 0);
    panel->HandleMsg(MSG_PEN_DOWN, Pen(20, 20), 0);  // outside
    panel->HandleMsg(MSG_PEN_DOWN, Pen(5, 5), 0);
    panel->HandleMsg(MSG_PEN_UP, Pen(20, 20), 0);  // released outside
    panel->HandleMsg(MSG_PEN_DOWN, Pen(5, 5), 0);
    panel->HandleMsg(MSG_PEN_UP, Pen(5, 5), 0);
    // Six messages remain besides the two that do nothing, yet there are four entries: not every
    // press or release is reported. The order matters as much as the values.
    EXPECT_EQ(recorder.states, (std::vector<int32_t>{1, 0, 0, 1}));
    panel->Release();
}

TEST(Widgets, CustomDrawNodeHandsItsRectangleAndBlockToThePainter) {
    // Open and Close are there only to complete the interface; the test looks at Paint and Update.
    struct Painter : BlockPainter {
        std::vector<ZelRect> painted;
        std::vector<uint32_t> updated;
        int32_t Open(uint32_t, int32_t, int32_t) override { return 0; }
        int32_t Paint(uint32_t block, const ZelRect& rect) override {
            EXPECT_EQ(block, 42u);
            painted.push_back(rect);
            return 0;
        }
        int32_t Update(uint32_t block, int32_t flag) override {
            EXPECT_EQ(flag, 1);
            updated.push_back(block);
            return 0;
        }
        int32_t Close(uint32_t) override { return 0; }
    } painter;
    UiWorld world;
    CustomDrawNode* node = CustomDrawNode::Create(world.engine);
    node->SetPos(ZelPoint(3, 4));
    node->SetSize(ZelPoint(10, 20));
    node->Paint();  // no painter yet
    node->SetPainter(&painter, 42);
    node->Paint();
    node->Update();
    // Right and bottom are position plus size: 3 + 10 = 13 and 4 + 20 = 24. The single entry also
    // shows that the Paint before SetPainter reached nobody.
    EXPECT_EQ(painter.painted, (std::vector<ZelRect>{ZelRect(3, 4, 13, 24)}));
    EXPECT_EQ(painter.updated, (std::vector<uint32_t>{42}));
    // Detaches the painter, so the Update that follows must leave its list at one entry.
    node->SetPainter(nullptr, 0);
    node->Update();
    EXPECT_EQ(painter.updated.size(), 1u);
    node->Release();
}
