#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zelcore/ZelUtf16.h"

namespace {

std::vector<char32_t> CodePoints(const std::u16string& text) {
    std::vector<char32_t> out;
    for (int32_t i = 0, n = int32_t(text.size()); i < n;) out.push_back(zelNextCodePoint(text.data(), n, i));
    return out;
}

}  // namespace

TEST(Utf16, PairsAreOneCodePointAndLoneSurrogatesTheirOwnUnit) {
    struct Case {
        std::u16string text;
        std::vector<char32_t> codePoints;
    } cases[] = {
        {u"a\u00E9\u20AC", {u'a', 0xE9, 0x20AC}},
        {u"\xD83D\xDE00!", {0x1F600, u'!'}},
        {u"\xDBFF\xDFFF", {0x10FFFF}},
        {u"\xD800x", {0xD800, u'x'}},          // high without its low
        {u"x\xDC00", {u'x', 0xDC00}},          // low without its high
        {u"\xDC00\xD800", {0xDC00, 0xD800}},   // the wrong order is two
        {u"a\xD83D", {u'a', 0xD83D}},          // a high at the end reads nothing past it
    };
    for (const Case& c : cases) EXPECT_EQ(CodePoints(c.text), c.codePoints);
    EXPECT_TRUE(zelIsSurrogate(0xD800));
    EXPECT_TRUE(zelIsSurrogate(0xDFFF));
    EXPECT_FALSE(zelIsSurrogate(0xE000));
    EXPECT_FALSE(zelIsSurrogate(0x1F600));
}
