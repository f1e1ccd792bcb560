#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "zelcore/ZelString.h"
#include "zelcore/ZelUtf8.h"

namespace {

std::u16string Decode(const std::string& bytes) {
    // Exactly sized heap copy, so that any read past the end shows under ASan.
    std::unique_ptr<char[]> in(new char[bytes.size()]);
    std::memcpy(in.get(), bytes.data(), bytes.size());
    int32_t n = int32_t(bytes.size());
    int32_t units = zelGetUTF82UnicodeNum(in.get(), n);
    std::unique_ptr<char16_t[]> out(new char16_t[size_t(units)]);
    int32_t written = zelUTF82Unicode(in.get(), n, out.get(), units);
    EXPECT_EQ(written, units) << "counting and converting disagree";
    return std::u16string(out.get(), size_t(written));
}

std::string Encode(const std::u16string& units) {
    int32_t count = int32_t(units.size());
    int32_t bytes = zelGetUnicode2UTF8Num(units.data(), count);
    std::unique_ptr<char[]> out(new char[size_t(bytes) + 1]);
    int32_t written = zelUnicode2UTF8(units.data(), count, out.get(), bytes);
    EXPECT_EQ(written, bytes) << "counting and converting disagree";
    return std::string(out.get(), size_t(written));
}

}  // namespace

TEST(Utf8, ValidRoundTrips) {
    struct Case {
        std::u16string units;
        std::string bytes;
    } cases[] = {
        {u"abc", "abc"},
        {u"\u00E9", "\xC3\xA9"},
        {u"\u20AC", "\xE2\x82\xAC"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},  // a surrogate pair is one 4-byte character
        {std::u16string(1, u'\0'), std::string(1, '\0')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Encode(c.units), c.bytes);
        EXPECT_EQ(Decode(c.bytes), c.units);
    }
}

TEST(Utf8, InvalidInputBecomesReplacement) {
    struct Case {
        std::string bytes;
        std::u16string units;
    } cases[] = {
        {"\xFF", u"\uFFFD"},
        {"a\xC0\xAF" "b", u"a\uFFFD\uFFFDb"},    // overlong "/"
        {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},  // overlong 3-byte form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
        {"x\xE2\x82", u"x\uFFFD"},                // truncated tail at the very end
        {"\xF0\x9F\x98", u"\uFFFD"},
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xE2\x82" "a", u"\uFFFDa"},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.units);
}

TEST(Utf8, LoneSurrogatesEncodeAsReplacement) {
    EXPECT_EQ(Encode(u"a\xD800"), "a\xEF\xBF\xBD");
    EXPECT_EQ(Encode(std::u16string(1, char16_t(0xDC00)) + u"b"), "\xEF\xBF\xBD" "b");
}

TEST(Utf8, OutputCapacityIsHonoured) {
    const char16_t units[] = u"a\u20AC";
    char out[3] = {'#', '#', '#'};
    EXPECT_EQ(zelUnicode2UTF8(units, 2, out, 3), 1);  // the euro sign does not fit whole
    EXPECT_EQ(out[1], '#');
    char16_t wide[1] = {u'#'};
    EXPECT_EQ(zelUTF82Unicode("\xF0\x9F\x98\x80", 4, wide, 1), 0);  // a pair needs two units
}

TEST(Utf8, StringConversions) {
    ZelString s;
    s.FromUtf8("h\xC3\xA9\xFF", 4);
    EXPECT_EQ(s, ZelString(u"h\u00E9\uFFFD"));
    EXPECT_EQ(s.GetUtf8Length(), 6);
    std::vector<char> buf(7);
    EXPECT_EQ(s.ToUtf8(buf.data(), 7, true), 7);
    EXPECT_STREQ(buf.data(), "h\xC3\xA9\xEF\xBF\xBD");
    EXPECT_EQ(s.ToUtf8(buf.data(), 4, true), 4);  // cut at a character boundary, still terminated
    EXPECT_STREQ(buf.data(), "h\xC3\xA9");
    ZelString empty;
    char one = '#';
    EXPECT_EQ(empty.ToUtf8(&one, 1, true), 1);
    EXPECT_EQ(one, 0);
    s.FromUtf8("", 0);
    EXPECT_EQ(s.GetCount(), 1);
}

TEST(Utf8, AsciiRunsNextToOtherCharacters) {
    // Long ASCII stretches are read eight bytes at a time: a character of
    // another size, a broken sequence or the end of the output may fall at
    // any place in or after such a stretch.
    const std::string others[] = {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xFF", "\xE2\x82"};
    const std::u16string decoded[] = {u"\u00E9", u"\u20AC", u"\U0001F600", u"\uFFFD", u"\uFFFD"};
    for (size_t k = 0; k < std::size(others); ++k) {
        for (int lead = 0; lead < 20; ++lead) {
            std::string ascii(size_t(lead), 'a');
            std::string bytes = ascii + others[k] + ascii + "z";
            std::u16string wide(ascii.begin(), ascii.end());
            std::u16string expected = wide + decoded[k] + wide + u"z";
            ASSERT_EQ(Decode(bytes), expected) << k << " after " << lead;
            for (int32_t capacity = 0; capacity <= int32_t(expected.size()); ++capacity) {
                std::vector<char16_t> out(size_t(capacity) + 1, u'#');
                int32_t written = zelUTF82Unicode(bytes.data(), int32_t(bytes.size()), out.data(), capacity);
                // Whole characters only, as many as fit.
                std::u16string want = expected.substr(0, size_t(capacity));
                if (!want.empty() && (want.back() & 0xFC00) == 0xD800) want.pop_back();
                ASSERT_EQ(std::u16string(out.data(), size_t(written)), want) << k << " " << lead << " " << capacity;
                ASSERT_EQ(out[size_t(capacity)], u'#');
            }
        }
    }
}
