/*
 * Pins down the text classes by example: ZelString's storage, clipping, searching, joining, path
 * splitting and formatting, the number readers of ZelTextUtil, and the list ZelStrings. Mostly,
 * tables of inputs and expected answers are run through one loop. GetCount includes the
 * terminating 0 unit while GetLength does not, and a string without storage has a count of 0; the
 * size checks rest on that difference.
 */
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "zelcore/ZelString.h"
#include "zelcore/ZelStrings.h"
#include "zelcore/ZelTextUtil.h"

TEST(ZelString, EmptyHasNoStorageButAValidBuffer) {
    ZelString s;
    EXPECT_EQ(s.GetCount(), 0);
    ASSERT_NE(s.GetBuffer(), nullptr);
    EXPECT_EQ(s.GetBuffer()[0], 0);
    EXPECT_EQ(*s.GetAt(0), 0);
    EXPECT_EQ(*ZelString(u"ab").GetAt(7), 0);  // past the end reads a 0 unit
    // An empty result of clipping does own storage: one unit, the terminator. That is why its
    // count is 1 here but 0 for the default string above.
    ZelString left = ZelString(u"abc").Left(0);
    EXPECT_EQ(left.GetCount(), 1);
    EXPECT_EQ(left.GetLength(), 0);
    EXPECT_TRUE(left == u"");
    // Filled with x so that the 0 seen afterwards must have been written by CopyTo, even though s
    // has no storage to copy from.
    char16_t buf[2] = {u'x', u'x'};
    s.CopyTo(buf, true);
    EXPECT_EQ(buf[0], 0);
}

struct ClipCase {
    const char16_t* text;
    char op;  // M mid, L left, R right
    // The start and length for M; L and R take their length from a and ignore b.
    int32_t a, b;
    const char16_t* expected;
};

TEST(ZelString, ClippingRules) {
    // A start that is negative or past the end gives an empty text, as does a negative length for
    // Left. Too large a length is cut to what is there: Mid(4, 10) of six units gives the last
    // two. The wrap case is 2 + -3 = -1, which returns everything from unit 2.
    const ClipCase cases[] = {
        {u"abcdef", 'M', 3, ZelString::kRest, u"def"},
        {u"abc", 'M', 10, 2, u""},
        {u"abc", 'M', -1, 2, u""},
        {u"abcdef", 'M', 2, -3, u"cdef"},  // start + n below 0 wraps: the rest
        {u"abcdef", 'M', 2, -1, u""},
        {u"abcdef", 'M', 2, -2, u""},  // start + n is 0: no wrap
        {u"abcdef", 'M', 1, 2, u"bc"},
        {u"abcdef", 'M', 4, 10, u"ef"},
        {u"abc", 'L', -3, 0, u""},
        {u"abc", 'L', 2, 0, u"ab"},
        {u"abc", 'L', 9, 0, u"abc"},
        {u"abc", 'R', 0, 0, u""},
        {u"abc", 'R', 2, 0, u"bc"},
        {u"abc", 'R', 9, 0, u"abc"},
    };
    for (const ClipCase& c : cases) {
        ZelString s(c.text);
        ZelString r = c.op == 'M' ? s.Mid(c.a, c.b) : c.op == 'L' ? s.Left(c.a) : s.Right(c.a);
        EXPECT_EQ(r, ZelString(c.expected)) << ToUtf8(s) << " " << c.op << c.a << "," << c.b;
    }
}

TEST(ZelString, FindAndReverseFind) {
    ZelString url(u"http://h/a/b.html");
    EXPECT_EQ(ZelString(u"http://ab/x").ReverseFind(u"/"), 9);
    EXPECT_EQ(ZelString(u"0123456789/xy").ReverseFind(u"/"), 10);
    EXPECT_EQ(ZelString(u"no slash").ReverseFind(u"/"), -1);
    EXPECT_EQ(url.Find(u"/"), 5);
    // The search starts at unit 7, past the slashes at 5 and 6, and the answer still counts from
    // the start of the string.
    EXPECT_EQ(url.Find(u"/", 7), 8);
    EXPECT_EQ(url.Find(u"html"), 13);
    EXPECT_EQ(url.Find(u"htmlx"), -1);
    // An empty needle is reported as not found in both directions, not as a match at 0 or at the
    // end.
    EXPECT_EQ(url.Find(u""), -1);
    EXPECT_EQ(url.ReverseFind(u""), -1);
    EXPECT_EQ(ZelString().ReverseFind(u"a"), -1);
    // The match may overlap an earlier one: "aa" fits at 0 and at 1, and the last start wins.
    EXPECT_EQ(ZelString(u"aaa").ReverseFind(u"aa"), 1);
}

TEST(ZelString, SelfAliasingIsSafe) {
    ZelString s(u"abc");
    // In these steps the source lies inside the storage being changed, so growing or overwriting
    // it must not lose the source first. The append at offset 4 of "abcabc" adds "bc", and the
    // assignment from offset 3 of "abcabcbc" leaves "abcbc".
    s += s;
    EXPECT_EQ(s, ZelString(u"abcabc"));
    s += s.GetBuffer() + 4;
    EXPECT_EQ(s, ZelString(u"abcabcbc"));
    s = s.GetBuffer() + 3;
    EXPECT_EQ(s, ZelString(u"abcbc"));
    const ZelString& self = s;  // through a reference, as callers alias
    s = self;
    EXPECT_EQ(s, ZelString(u"abcbc"));
    s.AssignN(2, s.GetBuffer() + 1);
    EXPECT_EQ(s, ZelString(u"bc"));
}

// For these results capacity equals count, terminator included: "abc" joined with "de" needs 5 + 1
// = 6 units. Joining two strings without storage allocates none, so both are 0.
TEST(ZelString, SizedToWhatItHoldsUnlessAppendedTo) {
    const ZelString abc(u"abc"), empty;
    const struct {
        const char* what;
        ZelString s;
        int32_t count;
    } cases[] = {
        {"from a text", ZelString(u"abcd"), 5},
        {"a copy", ZelString(abc), 4},
        {"mid", ZelString(u"abcdef").Mid(1, 2), 3},
        {"left of nothing", abc.Left(0), 1},
        {"joined with a text", abc + u"de", 6},
        {"joined with a string", abc + abc, 7},
        {"empty joined with a text", empty + u"ab", 3},
        {"joined with nothing", abc + u"", 4},
        {"nothing joined", empty + empty, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.s.GetCount(), c.count) << c.what;
        EXPECT_EQ(c.s.GetCapacity(), c.count) << c.what;
    }
    EXPECT_EQ(abc + u"de", ZelString(u"abcde"));
    // Appending grows by the array's rule, room for more appends.
    ZelString grown(abc);
    grown += u"d";
    // The new count is 5, and integer division makes the slack 15 / 8 = 1, so the capacity is 5 +
    // 1 + 32 = 38.
    EXPECT_EQ(grown.GetCapacity(), 5 + 5 * 3 / 8 + 32);
}

// Both slash kinds separate folders, and the first folder is empty when there is no separator or
// the path begins with one. GetFileExt stops at ? or #, but GetFileNameNoExt cuts at the last dot
// of the whole name: "x.jpg?a=b.c" has the extension "jpg" and the bare name "x.jpg?a=b". A dot in
// a folder name counts for neither.
TEST(ZelString, PathHelpers) {
    struct Case {
        const char16_t* path;
        const char16_t* first;
        const char16_t* dir;
        const char16_t* name;
        const char16_t* noExt;
        const char16_t* ext;
    } cases[] = {
        {u"dir/a.html", u"dir", u"dir/", u"a.html", u"a", u"html"},
        {u"file\\home\\u\\p.txt", u"file", u"file\\home\\u\\", u"p.txt", u"p", u"txt"},
        {u"plain", u"", u"", u"plain", u"plain", u""},
        {u"http://h/x.jpg?a=b.c", u"http:", u"http://h/", u"x.jpg?a=b.c", u"x.jpg?a=b", u"jpg"},
        {u"http://h/x.d/y", u"http:", u"http://h/x.d/", u"y", u"y", u""},
        {u"a.tar.gz#frag", u"", u"", u"a.tar.gz#frag", u"a.tar", u"gz"},
        {u"/a.b/c\\..\\d", u"", u"/a.b/c\\..\\", u"d", u"d", u""},
    };
    for (const Case& c : cases) {
        ZelString p(c.path);
        EXPECT_EQ(p.GetFirstFolder(), ZelString(c.first)) << ToUtf8(p);
        EXPECT_EQ(p.GetFilePath(), ZelString(c.dir)) << ToUtf8(p);
        EXPECT_EQ(p.GetFileName(), ZelString(c.name)) << ToUtf8(p);
        EXPECT_EQ(p.GetFileNameNoExt(), ZelString(c.noExt)) << ToUtf8(p);
        EXPECT_EQ(p.GetFileExt(), ZelString(c.ext)) << ToUtf8(p);
    }
    // The * operator joins with a single separator: it adds a backslash when neither side has one,
    // keeps the left side's own, and drops a leading one from the right. With an empty left side
    // nothing is put in front.
    EXPECT_EQ(ZelString(u"save") * u"Catch", ZelString(u"save\\Catch"));
    EXPECT_EQ(ZelString(u"save\\") * u"\\Catch", ZelString(u"save\\Catch"));
    EXPECT_EQ(ZelString(u"save/") * u"Catch", ZelString(u"save/Catch"));
    EXPECT_EQ(ZelString() * u"/abs", ZelString(u"abs"));
    EXPECT_EQ(ZelString(u"Cookie") * u"CookieItemNum", ZelString(u"Cookie\\CookieItemNum"));
}

TEST(ZelString, NumbersAndFormat) {
    EXPECT_EQ(ZelString(42, 1), ZelString(u"42"));
    EXPECT_EQ(ZelString(7, 3), ZelString(u"007"));
    // The second argument is the least number of digits, and the sign comes on top of it. In
    // Format's %05d further down the sign is part of the width, hence "-0042".
    EXPECT_EQ(ZelString(-5, 3), ZelString(u"-005"));
    // The magnitude 2147483648 does not fit in an int32_t, so negating the value as signed would
    // overflow.
    EXPECT_EQ(ZelString(INT32_MIN, 1), ZelString(u"-2147483648"));
    EXPECT_EQ(ZelString::Format(u"CookieItem%d", 12), ZelString(u"CookieItem12"));
    EXPECT_EQ(ZelString::Format(u"%d%c", 3, u'x'), ZelString(u"3x"));
    EXPECT_EQ(ZelString::Format(u"[%5d|%-3s|%04x|%u|%%]", -42, u"ab", 0xbe, 4000000000u),
              ZelString(u"[  -42|ab |00be|4000000000|%]"));
    EXPECT_EQ(ZelString::Format(u"%05d", -42), ZelString(u"-0042"));
}

// The readers stop at the first unit they can't use and return what they have so far, or 0. Atoi
// takes a sign, whereas Atou and Xtou stop at it. 4294967297 is 2^32 + 1, so it reads as 1; as hex
// digits only the last eight remain.
TEST(ZelTextUtil, NumberReaders) {
    struct Case {
        const char16_t* text;
        int32_t atoi;
        uint32_t atou;
        uint32_t xtou;
    } cases[] = {
        {u"", 0, 0, 0},
        {u"  12px", 12, 12, 0x12},
        {u"-7", -7, 0, 0},
        {u"+9", 9, 0, 0},
        {u"ff", 0, 0, 0xff},
        {u"4294967297", 1, 1, 0x94967297u},  // wraps modulo 2^32
        {u"1A2b", 1, 1, 0x1a2b},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZelTextUtil::Atoi(c.text), c.atoi) << ToUtf8(c.text);
        EXPECT_EQ(ZelTextUtil::Atou(c.text), c.atou) << ToUtf8(c.text);
        EXPECT_EQ(ZelTextUtil::Xtou(c.text), c.xtou) << ToUtf8(c.text);
    }
    EXPECT_LT(ZelTextUtil::Strcmp(u"ab", u"abc"), 0);
    EXPECT_GT(ZelTextUtil::Strcmp(u"\xE9", u"z"), 0);  // unsigned units
    // Only A to Z are lowered; the accented capital stays as it is.
    EXPECT_EQ(ZelString(u"AbZ-\xC9").ToLower(), ZelString(u"abz-\xC9"));
}

TEST(ZelStrings, CopiesAndSelfAssignment) {
    ZelStrings list;
    list.Add(u"one");
    list.Add(u"two");
    // Two empty strings go in at index 1, which moves "two" from index 1 to 3.
    list.InsertEmpty(1, 2);
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(*list.GetAt(3), ZelString(u"two"));
    EXPECT_TRUE(list.GetAt(1)->IsEmpty());
    const ZelStrings& same = list;
    list = same;
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(*list.GetAt(0), ZelString(u"one"));
    // Add must cope with an argument that lives in the array it is about to move. The list grows
    // from 4 to 104 entries, so 103 is the last index.
    for (int i = 0; i < 100; ++i) list.Add(*list.GetAt(0));  // source inside the moving storage
    EXPECT_EQ(*list.GetAt(103), ZelString(u"one"));
    ZelStrings copy(list);
    list.RemoveAt(0, 3);
    EXPECT_EQ(*list.GetAt(0), ZelString(u"two"));
    EXPECT_EQ(copy.GetCount(), 104);
    EXPECT_EQ(*copy.GetAt(0), ZelString(u"one"));
}
