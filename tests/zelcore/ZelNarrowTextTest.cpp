#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "zelcore/ZelNarrowText.h"
#include "zelcore/ZelString.h"
#include "zelcore/ZelUtf16.h"

namespace {

// Exactly sized heap copies, so that any read past the end shows under ASan.
std::string Narrow(const std::u16string& wide) {
    std::unique_ptr<char16_t[]> in(new char16_t[wide.size()]);
    std::memcpy(in.get(), wide.data(), wide.size() * sizeof(char16_t));
    const int32_t n = int32_t(wide.size());
    const size_t bytes = ZelNarrowText::NarrowLength(in.get(), n);
    std::unique_ptr<char[]> out(new char[bytes]);
    EXPECT_EQ(ZelNarrowText::Narrow(in.get(), n, out.get()), out.get() + bytes) << "counting and writing disagree";
    return std::string(out.get(), bytes);
}

std::u16string Widen(const std::string& narrow) {
    std::unique_ptr<char[]> in(new char[narrow.size()]);
    std::memcpy(in.get(), narrow.data(), narrow.size());
    const int32_t n = int32_t(narrow.size());
    const int32_t units = ZelNarrowText::WideLength(in.get(), n);
    std::unique_ptr<char16_t[]> out(new char16_t[size_t(units)]);
    EXPECT_EQ(ZelNarrowText::Widen(in.get(), n, out.get()), out.get() + units) << "counting and writing disagree";
    return std::u16string(out.get(), size_t(units));
}

}  // namespace

TEST(ZelNarrowText, AnyWideTextGoesOverAndBack) {
    const std::u16string tails[] = {
        u"",
        std::u16string(u"a\0b", 3),
        u"caf\u00e9",
        u"\u20ac and \u4e2d",
        u"\U0001F600",                      // a pair is one character of four bytes
        std::u16string(1, char16_t(0xD83D)),  // lone surrogates keep their units
        std::u16string(1, char16_t(0xDE00)) + u"x",
        std::u16string({char16_t(0xDE00), char16_t(0xD83D)}),  // a low before a high is no pair
    };
    // ASCII before the tail at every length around the widths of the fast
    // loops, so that the tail falls on each position of a block.
    for (size_t lead = 0; lead <= 34; ++lead) {
        for (const std::u16string& tail : tails) {
            const std::u16string wide = std::u16string(lead, u'x') + tail;
            const std::string narrow = Narrow(wide);
            SCOPED_TRACE(narrow);
            EXPECT_EQ(Widen(narrow), wide);
            const ZelString z = ZelString::FromNarrow(narrow.data(), int32_t(narrow.size()));
            EXPECT_EQ(std::u16string(z.GetBuffer(), size_t(z.GetLength())), wide);
            // Code points read from either text agree.
            for (int32_t i = 0, k = 0; i < int32_t(narrow.size());) {
                ASSERT_LT(k, int32_t(wide.size()));
                EXPECT_EQ(ZelNarrowText::NextCodePoint(narrow.data(), int32_t(narrow.size()), i),
                          zelNextCodePoint(wide.data(), int32_t(wide.size()), k));
            }
        }
    }
    EXPECT_EQ(Narrow(u"caf\u00e9 \U0001F600"), "caf\xC3\xA9 \xF0\x9F\x98\x80");
}

TEST(ZelNarrowText, BytesThatStartNoSequenceReadAsReplacements) {
    struct Case {
        std::string bytes;
        std::u16string wide;
    } cases[] = {
        {"\x80", u"\uFFFD"},                   // a continuation alone
        {"\xC3", u"\uFFFD"},                   // cut at the end
        {"a\xE2\x82", u"a\uFFFD\uFFFD"},       // cut: each byte on its own
        {"\xC3x", u"\uFFFDx"},                 // a lead without its continuation
        {"\xF8\x80", u"\uFFFD\uFFFD"},         // no such lead
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond the last code point
        {"\xF0\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // four bytes for less than a pair
    };
    for (const Case& c : cases) EXPECT_EQ(Widen(c.bytes), c.wide) << c.bytes.size();
}
