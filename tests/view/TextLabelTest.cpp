#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LayoutDump.h"
#include "vekstdui/VekUCNodeDump.h"
#include "support/TestSupport.h"
#include "support/UiWorld.h"
#include "vekstdui/VekKIVFrame.h"
#include "vekstdui/VekUCMessages.h"
#include "view/PageView.h"
#include "view/SharedText.h"
#include "view/TextClickListener.h"
#include "view/TextLabel.h"
#include "zelcore/ZelCanvas.h"

namespace {
struct LabelCase {
    const char* what;
    int32_t width;
    bool multi, fit;
    const char16_t* text;
    int32_t kept;
    ZelPoint size;
};
}  // namespace

TEST(TextLabel, SetTextKeepsWhatFits) {
    UiWorld world;
    VekKIVFrame* frame = world.AddFrame(8011, 0);
    const LabelCase cases[] = {
        // 6 px a character, line height 12 + 4.
        {"full lines, the partial last is left over", 60, true, false, u"aaaa bbbb cccc dddd ee", 20, {60, 32}},
        {"a single partial line keeps nothing", 60, true, false, u"short", 0, {60, 0}},
        {"empty multi-line", 60, true, false, u"", 0, {0, 0}},
        {"single line keeps the first line", 60, false, false, u"aaaa bbbb cccc", 10, {60, 16}},
        {"fit width shrinks to the text + 4", 60, false, true, u"abc", 3, {22, 16}},
        {"empty single line", 60, false, false, u"", 0, {0, 16}},
        {"a first word wider than the rest moves on", 20, false, false, u"abcdef gh", 0, {20, 16}},
        {"width 0 keeps nothing", 0, false, true, u"abc", 0, {0, 16}},
        {"too long a word in a block is cut", 30, true, false, u"abcdefghijkl", 10, {30, 32}},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Fit width set before the text, or taken with a text kept whole.
        for (bool fitWhole : {false, true}) {
            if (fitWhole && !c.fit) continue;
            TextLabel* label = TextLabel::Create(world.engine, frame);
            EXPECT_EQ(label->GetLineHeight(), 16);
            label->SetSize(ZelPoint(c.width, 16));
            label->SetMultiLine(c.multi);
            label->SetFitWidth(c.fit && !fitWhole);
            ZelString text(c.text);
            const int32_t n = text.GetLength();
            ZelRef<SharedText> shared = ZelRef<SharedText>::Adopt(SharedText::Create(ZelString(text)));
            EXPECT_EQ(fitWhole ? label->ShareText(*shared, 0, n, true) : label->SetText(text), c.kept);
            EXPECT_EQ(int32_t(label->GetText().size()), c.kept);
            EXPECT_EQ(label->GetSize(), c.size);
            if (c.kept == 0) {
                EXPECT_EQ(label->GetText().data(), nullptr) << "an empty label holds no text";
                EXPECT_EQ(shared->GetRefCount(), 1) << "nor the shared text";
            }
            // Its own text again, from where it holds it.
            EXPECT_EQ(label->SetText(ZelString::FromNarrow(label->GetText().data(), int32_t(label->GetText().size()))),
                      c.kept);
            EXPECT_EQ(int32_t(label->GetText().size()), c.kept);
            label->Release();
        }
    }
    TextLabel* bare = TextLabel::Create(world.engine, nullptr);
    EXPECT_EQ(bare->SetText(u"no font"), 7);
    bare->Release();
}

TEST(TextLabel, ShowsASharedTextWhereItLies) {
    UiWorld world;
    VekKIVFrame* frame = world.AddFrame(8011, 0);
    TextLabel* first = TextLabel::Create(world.engine, frame);
    TextLabel* rest = TextLabel::Create(world.engine, frame);
    first->SetSize(ZelPoint(60, 16));
    rest->SetSize(ZelPoint(60, 16));
    ZelRef<SharedText> shared = ZelRef<SharedText>::Adopt(SharedText::Create(ZelString(u"<p>aaaa bbbb cccc</p>")));
    const char* run = shared->GetData() + 3;
    // Kept in part, then the rest after that part: both where they lie.
    EXPECT_EQ(first->ShareText(*shared, 3, 14, false), 10);
    EXPECT_EQ(first->GetText(), "aaaa bbbb ");
    EXPECT_EQ(first->GetText().data(), run);
    EXPECT_EQ(rest->ShareText(*shared, 13, 4, false), 4);
    EXPECT_EQ(rest->GetText(), "cccc");
    EXPECT_EQ(rest->GetText().data(), run + 10);
    // Fitting a text kept whole leaves a label that keeps part as wide as it is.
    EXPECT_EQ(first->ShareText(*shared, 3, 14, true), 10);
    EXPECT_EQ(first->GetSize(), ZelPoint(60, 16));
    // A label takes no children, and trying leaves its text as it was.
    TextLabel* child = TextLabel::Create(world.engine, frame);
    EXPECT_EQ(rest->AddChild(child), -1);
    rest->AddChildFirst(child);
    EXPECT_EQ(rest->GetFirstChild(), nullptr);
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(rest->GetText().data(), run + 10);
    EXPECT_EQ(rest->GetText().size(), 4u);
    child->Release();
    // The labels hold the text: it outlives the last reference of its maker.
    SharedText* text = shared.Detach();
    EXPECT_EQ(text->Release(), 2);
    first->Release();
    EXPECT_EQ(rest->GetText(), "cccc");
    // A text set on the label is its own copy, and the shared one goes.
    EXPECT_EQ(rest->SetText(u"abc"), 3);
    EXPECT_EQ(rest->GetText(), "abc");
    rest->Release();
}

// Labels keep their text narrow, a byte an ASCII character and more for the
// rest: wrapping and drawing go by characters all the same, and a caller of
// SetText is answered in its units.
TEST(TextLabel, TextBeyondAsciiWrapsByCharacters) {
    UiWorld world;
    VekKIVFrame* frame = world.AddFrame(8011, 0);
    const ZelString text(u"\u00e9\u00e9\u00e9\u00e9 \U0001F600bbb cccc");
    const std::string kept = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 \xF0\x9F\x98\x80" "bbb ";
    ZelRef<SharedText> shared = ZelRef<SharedText>::Adopt(SharedText::Create(text));
    TextLabel* first = TextLabel::Create(world.engine, frame);
    TextLabel* rest = TextLabel::Create(world.engine, frame);
    for (TextLabel* label : {first, rest}) label->SetSize(ZelPoint(60, 16));
    // Ten characters of 6 px fill the 60 px: the same ten as of "aaaa bbbb cccc".
    EXPECT_EQ(first->ShareText(*shared, 0, shared->GetLength(), false), int32_t(kept.size()));
    EXPECT_EQ(first->GetText(), kept);
    EXPECT_EQ(rest->ShareText(*shared, int32_t(kept.size()), shared->GetLength() - int32_t(kept.size()), false), 4);
    EXPECT_EQ(rest->GetText(), "cccc");
    EXPECT_EQ(first->SetText(text), 11);  // the pair is two units
    EXPECT_EQ(first->GetText(), kept);
    EXPECT_EQ(ToUtf8(first->GetDumpText()), "\"" + kept + "\"");
    // A word wider than the line is cut between characters, never inside one.
    first->SetMultiLine(1);
    EXPECT_EQ(first->SetText(u"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9 x"), 10);
    EXPECT_EQ(first->GetText().size(), 20u);
    first->Release();
    rest->Release();
}

TEST(TextLabel, LineHeightFromAShortFrame) {
    UiWorld world;
    VekKIVFrame* frame = world.AddFrame(8011, 0);
    frame->size.y = 12;
    TextLabel* low = TextLabel::Create(world.engine, frame);
    EXPECT_EQ(low->GetLineHeight(), 12);
    frame->size.y = 20;
    TextLabel* high = TextLabel::Create(world.engine, frame);
    EXPECT_EQ(high->GetLineHeight(), 16);
    low->Release();
    high->Release();
}

namespace {
struct Clicks : TextClickListener {
    int32_t OnTextClick(int32_t zero, int32_t state) override {
        EXPECT_EQ(zero, 0);
        states.push_back(state);
        return 0;
    }
    std::vector<int32_t> states;
};
}  // namespace

TEST(TextLabel, PressAndReleaseStateMachine) {
    UiWorld world;
    TextLabel* label = TextLabel::Create(world.engine, world.AddFrame(8011, 0));
    label->SetPos(ZelPoint(10, 10));
    label->SetSize(ZelPoint(30, 16));
    Clicks clicks;
    label->SetClickListener(&clicks);
    EXPECT_EQ(label->HandleMsg(MSG_KEY_UP, KEY_SELECT, 0), 0);  // no key-down before
    EXPECT_TRUE(clicks.states.empty());
    label->HandleMsg(MSG_KEY_DOWN, KEY_SELECT, 0);
    label->HandleMsg(MSG_KEY_UP, KEY_SELECT, 0);
    label->HandleMsg(MSG_PEN_DOWN, PackPoint(5, 12), 0);   // outside
    label->HandleMsg(MSG_PEN_DOWN, PackPoint(12, 12), 0);  // inside
    label->HandleMsg(MSG_PEN_UP, PackPoint(12, 12), 0);
    label->HandleMsg(MSG_PEN_DOWN, PackPoint(12, 12), 0);
    label->HandleMsg(MSG_PEN_UP, PackPoint(-5, 12), 0);    // released outside: no click
    label->HandleMsg(MSG_PEN_UP, PackPoint(12, 12), 0);    // pressed was cleared
    EXPECT_EQ(clicks.states, (std::vector<int32_t>{1, 0, 1, 0}));
    label->Release();
}

TEST(TextLabel, LabelsKeepTheirLookWhileOthersComeAndGo) {
    // Looks are shared between labels; many looks at once, let go of in an
    // order unlike the one they came in, must each stay with their labels.
    UiWorld world;
    VekKIVFrame* frame = world.AddFrame(8011, 0);
    Clicks clicks[3];
    std::vector<TextLabel*> labels;
    for (uint32_t i = 0; i < 90; ++i) {
        TextLabel* label = TextLabel::Create(world.engine, frame, i % 4 ? &clicks[i % 3] : nullptr);
        label->SetColor(i % 30);
        labels.push_back(label);
    }
    auto same = [&](size_t i) {
        return labels[i]->GetColor() == i % 30 && labels[i]->GetClickListener() == (i % 4 ? &clicks[i % 3] : nullptr);
    };
    for (size_t step = 0; step < labels.size(); ++step) {
        size_t gone = step * 37 % labels.size();
        labels[gone]->Release();
        labels[gone] = nullptr;
        for (size_t i = 0; i < labels.size(); ++i) {
            if (!labels[i]) continue;
            ASSERT_TRUE(same(i)) << "label " << i << " after " << step + 1 << " released";
        }
    }
}

namespace {
// Places text the way a page's text run is placed: a label on the rest of the
// current row, a block of full lines on a row of its own, and a last partial
// line on the next; answers the characters each label took.
std::vector<int32_t> PlaceRun(VekKIVEngine* engine, VekKIVFrame* frame, PageView* view, const std::u16string& text) {
    std::vector<int32_t> taken;
    for (int32_t n = 0, i = 0; i < 3 && n < int32_t(text.size()); ++i) {
        if (i > 0) view->NewRow(nullptr);
        TextLabel* label = TextLabel::Create(engine, frame);
        label->SetSize(ZelPoint(-1, 16));
        label->SetMultiLine(i == 1);
        label->SetFitWidth(i == 2);
        EXPECT_EQ(view->AddInline(label), 0);
        taken.push_back(label->SetText(ZelString(text.c_str() + n)));
        n += taken.back();
    }
    return taken;
}
}  // namespace

TEST(TextLabel, TextRunSplitOverThreeLabels) {
    // The way page text fills the rest of a row, full lines, and a last
    // partial line that the next node follows on.
    UiWorld world;
    VekKIVFrame* frame = world.AddFrame(8011, 0);
    PageView* view = PageView::Create(world.engine);
    view->SetSize(ZelPoint(120, 200));
    VekUCNode* image = new VekUCNode(nullptr, nullptr);
    image->SetSize(ZelPoint(50, 10));
    view->AddInline(image);
    std::vector<int32_t> taken = PlaceRun(world.engine, frame, view, u"one two three four five six seven");
    EXPECT_EQ(taken[0], 8);  // "one two " in the 70 px left
    VekUCNode* after = new VekUCNode(nullptr, nullptr);
    after->SetSize(ZelPoint(10, 10));
    view->AddInline(after);
    view->Reflow();
    EXPECT_EQ(VekUCNodeDump::Tree(view),
              "PageView @0,0 120x200\n"
              "  FlowRow @0,0 120x16 kind 0\n"
              "    VekUCNode @0,6 50x10\n"
              "    TextLabel @50,0 70x16 \"one two \"\n"
              "  FlowRow @0,16 120x16 kind 0\n"
              "    TextLabel @0,16 120x16 \"three four five six \"\n"
              "  FlowRow @0,32 120x16 kind 0\n"
              "    TextLabel @0,32 34x16 \"seven\"\n"
              "    VekUCNode @34,38 10x10\n");
    std::string png = testing::TempDir() + "text_run.png";
    EXPECT_EQ(LayoutDump::RenderPng(view, png.c_str()), 0);
    view->Release();
}

TEST(TextLabel, AWordLongerThanTheRowStartsOnTheRowItBegins) {
    // 6 px a character: 20 to a 120-px row. Before the run: nothing, or a
    // 50-px node that leaves room for a shorter word only.
    struct Case {
        int32_t before;
        const char* dump;
    } cases[] = {
        {0,
         "PageView @0,0 120x200\n"
         "  FlowRow @0,0 120x16 kind 0\n"
         "    TextLabel @0,0 120x16 \"abcdefghijklmnopqrst\"\n"
         "  FlowRow @0,16 120x0 kind 0\n"
         "    TextLabel @0,16 120x0 \"\"\n"
         "  FlowRow @0,16 120x16 kind 0\n"
         "    TextLabel @0,16 64x16 \"uvwxyz end\"\n"},
        {50,
         "PageView @0,0 120x200\n"
         "  FlowRow @0,0 120x16 kind 0\n"
         "    VekUCNode @0,6 50x10\n"
         "    TextLabel @50,0 70x16 \"\"\n"
         "  FlowRow @0,16 120x16 kind 0\n"
         "    TextLabel @0,16 120x16 \"abcdefghijklmnopqrst\"\n"
         "  FlowRow @0,32 120x16 kind 0\n"
         "    TextLabel @0,32 64x16 \"uvwxyz end\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        UiWorld world;
        PageView* view = PageView::Create(world.engine);
        view->SetSize(ZelPoint(120, 200));
        if (c.before) {
            VekUCNode* node = new VekUCNode(nullptr, nullptr);
            node->SetSize(ZelPoint(c.before, 10));
            view->AddInline(node);
        }
        PlaceRun(world.engine, world.AddFrame(8011, 0), view, u"abcdefghijklmnopqrstuvwxyz end");
        view->Reflow();
        EXPECT_EQ(VekUCNodeDump::Tree(view), c.dump);
        view->Release();
    }
}

TEST(TextLabel, TheDumpEscapesPageText) {
    // A page's text must not reach the terminal as control sequences.
    UiWorld world;
    TextLabel* label = TextLabel::Create(world.engine, world.AddFrame(8011, 0));
    label->SetSize(ZelPoint(200, 16));
    label->SetText(u"a\x1b]0;title\x07\"b\"\r\x9b" u"1m");
    EXPECT_EQ(VekUCNodeDump::Tree(label), "TextLabel @0,0 200x16 \"a\\x1b]0;title\\x07\\\"b\\\"\\r\\xc2\\x9b1m\"\n");
    label->Release();
}

TEST(TextLabel, PaintsEachLineOfABlockWhereItStands) {
    // The underline of each line is as long as that line's text: a block
    // of three lines of different widths, 3 px apart.
    UiWorld world;
    TextLabel* label = TextLabel::Create(world.engine, world.AddFrame(8011, 0));
    label->SetSize(ZelPoint(60, 16));
    label->SetMultiLine(1);
    label->SetLineGap(3);
    label->SetUnderline(1);
    label->SetColor(0xFF0000);
    const char16_t* lines[] = {u"ab\n", u"cdef\n", u"ghijklmnop"};
    ASSERT_EQ(label->SetText(u"ab\ncdef\nghijklmnop"), 18);
    world.canvas->FillRect(0, 0, 239, 319, 0);
    label->Paint();
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Rows of 16 + 3 px, the 12-px font centred in its row.
        const int32_t y = i * 19 + 2 + 11;
        const int32_t end = 2 + world.font->GetTextSize(ZelString(lines[i])).x;
        EXPECT_EQ(world.canvas->GetPixel(2, y) & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(world.canvas->GetPixel(end, y) & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(world.canvas->GetPixel(end + 1, y) & 0xFFFFFF, 0u);
    }
    label->Release();
}

TEST(TextLabel, LabelsThatLookAlikeKeepTheirOwnValuesWhenOneChanges) {
    UiWorld world;
    VekKIVFrame* frame = world.AddFrame(8011, 0);
    Clicks clicks;
    std::vector<TextLabel*> labels;
    // More looks than are kept for sharing, made and dropped in turn.
    for (uint32_t i = 0; i < 20; ++i) {
        TextLabel* label = TextLabel::Create(world.engine, frame);
        label->SetColor(i % 10);
        if (i % 3 == 0) label->SetClickListener(&clicks);
        label->SetLineGap(int32_t(i) * 100000);
        labels.push_back(label);
        if (i % 4 == 1) {
            labels[i - 1]->Release();
            labels[i - 1] = nullptr;
        }
    }
    auto block = [](TextLabel* label) {
        label->SetMultiLine(1);
        label->SetSize(ZelPoint(30, 0));
        label->SetText(u"aaaa bbbb cccc dddd eeee");
        return int64_t(label->GetSize().y);
    };
    TextLabel* plain = TextLabel::Create(world.engine, frame);
    const int64_t lines = block(plain) / plain->GetLineHeight();
    ASSERT_GE(lines, 2);
    plain->Release();
    for (uint32_t i = 0; i < 20; ++i) {
        TextLabel* label = labels[i];
        if (!label) continue;
        EXPECT_EQ(label->GetColor(), i % 10) << i;
        EXPECT_EQ(label->GetClickListener(), i % 3 == 0 ? &clicks : nullptr) << i;
        EXPECT_EQ(label->GetFont(), frame->fonts[0].Get()) << i;
        // The label's own gap between each two lines.
        EXPECT_EQ(block(label), lines * label->GetLineHeight() + (lines - 1) * int64_t(i) * 100000) << i;
    }
    labels[2]->SetFont(nullptr);
    EXPECT_EQ(labels[2]->GetFont(), nullptr);
    EXPECT_EQ(labels[3]->GetFont(), frame->fonts[0].Get());
    for (TextLabel* label : labels) {
        if (label) label->Release();
    }
}
