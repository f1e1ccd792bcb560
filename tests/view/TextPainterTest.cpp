#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/TestSupport.h"
#include "support/UiWorld.h"
#include "vekstdui/VekUCTextWraper.h"
#include "view/TextPainter.h"
#include "zelcore/ZelCanvas.h"
#include "zelcore/ZelRef.h"
#include "zelcore/ZelStrings.h"

namespace {

constexpr uint32_t kPaper = 0x00123456;

std::vector<std::string> Lines(const ZelStrings& lines) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < lines.GetCount(); ++i) out.push_back(ToUtf8(*lines.GetAt(i)));
    return out;
}

// A canvas of the world's size and font, all paper.
ZelRef<ZelCanvas> Paper(const UiWorld& world) {
    auto canvas = ZelRef<ZelCanvas>::Adopt(ZelCanvas::Create());
    canvas->Reset(world.canvas->GetWidth(), world.canvas->GetHeight(), 32);
    canvas->SetFont(world.font);
    canvas->FillRect(0, 0, canvas->GetWidth() - 1, canvas->GetHeight() - 1, kPaper);
    return canvas;
}

// The pixels that differ between two canvases of one size.
int Differences(ZelCanvas& a, ZelCanvas& b) {
    int n = 0;
    for (int32_t y = 0; y < a.GetHeight(); ++y)
        for (int32_t x = 0; x < a.GetWidth(); ++x) n += a.GetPixel(x, y) != b.GetPixel(x, y);
    return n;
}

}  // namespace

// The label's lines (spaces trimmed) and the painter's on the same texts.
// They agree on words and spaces with room to spare; the painter breaks
// after punctuation and between wide characters too, a line only narrower
// than the width (the space it broke at counting on the next line) and a
// word too long for a line after its first character past the width.
TEST(TextPainter, WrapsLikeTheLabelWhereItsOwnRulesAllow) {
    UiWorld world;
    world.canvas->SetFont(world.font);
    TextPainter painter;
    painter.SetCanvas(world.canvas);
    using Lines_ = std::vector<std::string>;
    const struct {
        const char16_t* text;
        int32_t width;
        Lines_ label, painted;
    } cases[] = {
        {u"one two three four five", 67, {"one two", "three four", "five"}, {"one two", "three four", "five"}},
        {u"fits in", 60, {"fits in"}, {"fits in"}},
        {u"two\nlines", 60, {"two\n", "lines"}, {"two\n", "lines"}},
        {u"word  two  spaces here", 55, {"word  two", "spaces", "here"}, {"word  two", "spaces", "here"}},
        {u"one two three four five", 60, {"one two", "three four", "five"}, {"one two", "three", "four", "five"}},
        {u"alpha,beta,gamma", 50, {"alpha,be", "ta,gamma"}, {"alpha", ",beta", ",gamma"}},
        {u"abcdefghijklmnop", 62, {"abcdefghij", "klmnop"}, {"abcdefghijk", "lmnop"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text) + " in " + std::to_string(c.width));
        ZelStrings label, painted;
        VekUCTextWraper::WrapTextToLines(world.font, c.text, label, c.width);
        // As a label of several lines: a first word too long for the width
        // starts on the first line, not after an empty one.
        if (label.GetCount() > 0 && label.GetAt(0)->IsEmpty()) label.RemoveAt(0, 1);
        for (int32_t i = 0; i < label.GetCount(); ++i) {
            ZelString& line = *label.GetAt(i);
            const bool lineBreak = line.GetLength() > 0 && *line.GetAt(line.GetLength() - 1) == u'\n';
            if (lineBreak) line = line.Left(line.GetLength() - 1);
            TextPainter::TrimSpaces(line);
            if (lineBreak) line += u'\n';
        }
        EXPECT_EQ(Lines(label), c.label);
        ASSERT_EQ(painter.WrapToLines(c.text, painted, c.width), 0);
        EXPECT_EQ(Lines(painted), c.painted);
    }

    // Wide characters break anywhere, never inside a surrogate pair.
    for (const char16_t* text : {u"\u4e00\u4e01\u4e02\u4e03\u4e04\u4e05\u4e06\u4e07\u4e08\u4e09",
                                 u"\U0001F600\U0001F601\U0001F602\U0001F603\U0001F604\U0001F605"}) {
        ZelStrings painted;
        painter.WrapToLines(text, painted, 20);
        ASSERT_GT(painted.GetCount(), 1);
        ZelString joined;
        for (int32_t i = 0; i < painted.GetCount(); ++i) {
            const ZelString& line = *painted.GetAt(i);
            const char16_t first = *line.GetAt(0);
            EXPECT_FALSE(first >= 0xDC00 && first <= 0xDFFF) << "line " << i << " starts with a low surrogate";
            joined += line;
        }
        EXPECT_EQ(joined, ZelString(text));
    }
    ZelString joined;
    EXPECT_EQ(painter.WrapText(u"one two three", joined, 48), 2);
    EXPECT_EQ(ToUtf8(joined), "one two\nthree");
    EXPECT_EQ(TextPainter::CountBreaks(u"a\n\nb\nc\n"), 3);
}

// Each line is placed by the alignment (a line before a paragraph break
// too), the last one at the left; justified lines fill the width.
TEST(TextPainter, DrawsEachLineWhereItsAlignmentPutsIt) {
    UiWorld world;
    const ZelRect rect(10, 4, 70, 100);
    const int32_t step = world.font->GetTextSize(ZelString(u"Jj")).y;
    const int32_t gap = 5;
    struct Placed {
        int32_t x, y;
        const char16_t* text;
    };
    const struct {
        int32_t align;
        bool justify;
        std::vector<Placed> expected;
    } cases[] = {
        {TextPainter::kAlignRight, false, {{58, 4, u"ab"}, {58, 4 + step + gap, u"cd"}, {10, 4 + 2 * step + gap, u"ef"}}},
        {TextPainter::kAlignCentre, false, {{34, 4, u"ab"}, {34, 4 + step + gap, u"cd"}, {10, 4 + 2 * step + gap, u"ef"}}},
        {TextPainter::kAlignLeft, false, {{10, 4, u"ab"}, {10, 4 + step + gap, u"cd"}, {10, 4 + 2 * step + gap, u"ef"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.align);
        ZelRef<ZelCanvas> drawn = Paper(world), expected = Paper(world);
        TextPainter painter;
        painter.SetCanvas(drawn.Get());
        painter.SetLineGap(gap);
        int32_t bottom = 0, count = 0;
        ASSERT_EQ(painter.DrawText(u"ab\n\ncd\nef", rect, 0, 0, c.align, c.justify, &bottom, &count), 0);
        for (const Placed& p : c.expected) expected->DrawText(p.x, p.y, p.text);
        EXPECT_EQ(Differences(*drawn, *expected), 0);
        EXPECT_EQ(bottom, 4 + 3 * step + gap);
        EXPECT_EQ(count, 3);
    }

    // "a b c" over 60 pixels: two gaps of (60 - 18) / 2 = 21.
    ZelRef<ZelCanvas> drawn = Paper(world), expected = Paper(world);
    ZelRect before;
    drawn->GetClip(&before);
    TextPainter painter;
    painter.SetCanvas(drawn.Get());
    painter.DrawText(u"a b c\nx y", rect, 2, 3, TextPainter::kAlignRight, true, nullptr, nullptr);
    for (const Placed& p : std::vector<Placed>{{13, 6, u"a"}, {40, 6, u"b"}, {67, 6, u"c"}, {13, 6 + step, u"x y"}})
        expected->DrawText(p.x, p.y, p.text);
    // The clip kept the "c" inside the rectangle and came back after.
    expected->FillRect(70, 0, expected->GetWidth() - 1, expected->GetHeight() - 1, kPaper);
    EXPECT_EQ(Differences(*drawn, *expected), 0);
    ZelRect clip;
    drawn->GetClip(&clip);
    EXPECT_EQ(clip.left, before.left);
    EXPECT_EQ(clip.right, before.right);
    EXPECT_EQ(clip.bottom, before.bottom);
    EXPECT_EQ(TextPainter().DrawText(u"x", rect, 0, 0, 0, false, nullptr, nullptr), -1);
}
