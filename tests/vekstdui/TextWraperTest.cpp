/*
 * Checks how text is broken into lines at a pixel width, with a table of fixed cases and with 500
 * random texts. Both go through Wrap, which runs the two forms of the wrapper, one filling a list
 * of strings and one giving end offsets, and requires the same lines and count from both.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "vekstdui/VekUCTextWraper.h"
#include "zelcore/ZelBitmapFont.h"
#include "zelcore/ZelStrings.h"

namespace {
std::vector<std::u16string> Wrap(ZelFont* font, const std::u16string& text, int32_t width, int32_t maxLines = INT32_MAX) {
    ZelStrings lines;
    ZelString s(text.c_str(), int32_t(text.size()));
    int32_t n = VekUCTextWraper::WrapTextToLines(font, s, lines, width, maxLines);
    EXPECT_EQ(n, lines.GetCount());
    EXPECT_EQ(lines.GetCapacity(), n) << "the list holds no spare strings";
    std::vector<std::u16string> out;
    for (int32_t i = 0; i < lines.GetCount(); ++i) out.emplace_back(lines.GetAt(i)->GetBuffer(), size_t(lines.GetAt(i)->GetLength()));
    // The ends give the same lines.
    std::vector<int32_t> ends{99};
    // ends and this width start with junk, so the call must replace both, even when there are no
    // lines and the width has to be 0.
    int32_t lastWidth = -1;
    EXPECT_EQ(VekUCTextWraper::WrapTextToEnds(font, text.data(), int32_t(text.size()), ends, width, maxLines,
                                              &lastWidth),
              n);
    std::vector<std::u16string> cut;
    // An end is the offset just past its line and the start of the next: 6 and 11 cut "hello
    // world" into "hello " and "world".
    for (size_t i = 0, start = 0; i < ends.size(); start = size_t(ends[i++]))
        cut.push_back(text.substr(start, size_t(ends[i]) - start));
    EXPECT_EQ(cut, out);
    // The last line's width as the font measures it.
    EXPECT_EQ(lastWidth, out.empty() ? 0 : font->GetTextSize(out.back().c_str(), int32_t(out.back().size())).x);
    return out;
}

struct WrapCase {
    const char16_t* text;
    int32_t width;  // the bitmap font advances 6 px
    std::vector<std::u16string> lines;
};
}  // namespace

TEST(VekUCTextWraper, Rules) {
    ZelFont* font = ZelBitmapFont::Create();
    const WrapCase cases[] = {
        {u"hello world", 66, {u"hello world"}},
        {u"hello world", 65, {u"hello ", u"world"}},
        {u"ab   cd", 12, {u"ab   ", u"cd"}},          // spaces hang at the line end
        {u"abcdefgh", 30, {u"", u"abcde", u"fgh"}},   // first word too long: empty first line, then cut
        {u"ab abcdefgh", 30, {u"ab ", u"abcde", u"fgh"}},
        {u"ab", 0, {u"", u"a", u"b"}},                // width 0: one character a line
        {u"ab", -5, {u"", u"a", u"b"}},
        {u"ab\ncd", 100, {u"ab\n", u"cd"}},           // a line break stays at its line's end
        {u"\n\n", 100, {u"\n", u"\n"}},
        {u"\U0001F600\U0001F600", 6, {u"", u"\U0001F600", u"\U0001F600"}},  // a pair is one character
        {u"\U0001F600\U0001F600", 0, {u"", u"\U0001F600", u"\U0001F600"}},
        {u"", 100, {}},
        {u"   ", 0, {u"   "}},
    };
    // "hello world" is 11 characters of 6 px, so it just fits 66 and breaks at 65. Trailing spaces
    // do not count against the width: "ab   " is 30 px long and still one line at 12.
    for (const WrapCase& c : cases) {
        EXPECT_EQ(Wrap(font, c.text, c.width), c.lines) << ToUtf8(ZelString(c.text)) << " at " << c.width;
    }
    // At the line limit the rest of the text is dropped, not joined to the last line.
    EXPECT_EQ(Wrap(font, u"aa bb cc", 12, 1), (std::vector<std::u16string>{u"aa "}));
    EXPECT_TRUE(Wrap(nullptr, u"abc", 100).empty());
    font->Release();
}

TEST(VekUCTextWraper, LinesHoldEveryCharacterInOrder) {
    ZelFont* font = ZelBitmapFont::Create();
    // The fixed seed gives the same texts in each run, so a failing round can be repeated.
    std::mt19937 rng(7);
    // The two surrogate halves are drawn separately, so the texts hold whole pairs as well as lone
    // halves.
    const char16_t alphabet[] = {u'a', u'b', u' ', u' ', u'\n', 0xD83D, 0xDE00, 0xE9, u'x'};
    for (int round = 0; round < 500; ++round) {
        std::u16string text;
        int len = int(rng() % 60);
        for (int i = 0; i < len; ++i) text += alphabet[rng() % std::size(alphabet)];
        // From -10 to 69, which takes in negative widths, zero and widths below one character.
        int32_t width = int32_t(rng() % 80) - 10;
        std::vector<std::u16string> lines = Wrap(font, text, width);
        std::u16string joined;
        for (size_t i = 0; i < lines.size(); ++i) {
            joined += lines[i];
            if (i > 0) {
                EXPECT_FALSE(lines[i].empty()) << "only the first line may be empty";
            }
            // A lone half at a line's end is fine; it is a split only when the next line starts
            // with the matching low half.
            bool endsHigh = !lines[i].empty() && lines[i].back() >= 0xD800 && lines[i].back() <= 0xDBFF;
            bool nextLow = i + 1 < lines.size() && !lines[i + 1].empty() && lines[i + 1][0] >= 0xDC00 && lines[i + 1][0] <= 0xDFFF;
            EXPECT_FALSE(endsHigh && nextLow) << "a surrogate pair was split";
        }
        EXPECT_EQ(joined, text);
    }
    font->Release();
}
