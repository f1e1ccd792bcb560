// Dates of HTTP headers: the three forms read by position, and the one form
// written.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "net/HttpDate.h"
#include "support/TestSupport.h"

namespace {

// result is 0 for an accepted text and -1 for a refused one; date is what must stand in the output
// in either case.
struct DateCase {
    const char* text;
    int32_t result;
    ZELDATETIME date;  // year, month, day, weekday, hour, minute, second
};

// Stands for the outcome of every refused text: no field that was read before the fault may
// remain.
const ZELDATETIME kZero = {0, 0, 0, 0, 0, 0, 0};
// Weekdays count from 0 for Sunday, months from 1.
const ZELDATETIME k1994 = {1994, 11, 6, 0, 8, 49, 37};

// The limits are inclusive: hour 24, minute 60 and second 60 pass, while 25 and 61 are refused. A
// two-digit year stays as it is, so 94 does not become 1994.
const DateCase kDates[] = {
    {"Sun, 06 Nov 1994 08:49:37 GMT", 0, k1994},
    {"Sunday, 06-Nov-94 08:49:37 GMT", 0, {94, 11, 6, 0, 8, 49, 37}},  // the year as written
    {"Sun Nov  6 08:49:37 1994", 0, k1994},
    {"Sun Nov 16 08:49:37 1994", 0, {1994, 11, 16, 0, 8, 49, 37}},
    {"sun, 06 nov 1994 08:49:37 gmt", 0, k1994},
    {"SUNDAY, 06-NOV-94 08:49:37 GMT", 0, {94, 11, 6, 0, 8, 49, 37}},
    {"SUN NOV  6 08:49:37 1994", 0, k1994},
    {"Wed, 09-Nov-2099 23:12:40 GMT", 0, {2099, 11, 9, 3, 23, 12, 40}},  // comma at 3: the first form
    {"Wednesday, 09-Nov-2099 23:12:40 GMT", 0, {2099, 11, 9, 3, 23, 12, 40}},
    {"Sun, 06 Nov", 0, {0, 11, 6, 0, 0, 0, 0}},  // fields cut off read as 0
    {"Sun, 06 Nov 1994 24:00:60 GMT", 0, {1994, 11, 6, 0, 24, 0, 60}},
    {"Sat, 01 Jan 2000 00:00:00 XYZ", 0, {2000, 1, 1, 6, 0, 0, 0}},  // the zone is not read
    {"Sun, 6 Nov 1994 08:49:37 GMT", -1, kZero},  // the month field is "ov "
    {"Sun, 32 Nov 1994 08:49:37 GMT", -1, kZero},
    {"Sun, 00 Nov 1994 08:49:37 GMT", -1, kZero},
    {"Sun, 06 Nov 1994 25:00:00 GMT", -1, kZero},
    {"Sun, 06 Nov 1994 08:61:00 GMT", -1, kZero},
    {"Sun, 06 Nov 1994 08:00:61 GMT", -1, kZero},
    {"Sun, 06 Foo 1994 08:49:37 GMT", -1, kZero},
    {"Xyz, 06 Nov 1994 08:49:37 GMT", -1, kZero},
    {"Sundae, 06-Nov-94 08:49:37 GMT", -1, kZero},
    {"Sunday 06-Nov-94 08:49:37 GMT", -1, kZero},  // no comma at all
    {"Sunday, 06-Nov-94 99:49:37 GMT", -1, kZero},
    {"Sun Foo  6 08:49:37 1994", -1, kZero},
    {"Sun Nov  0 08:49:37 1994", -1, kZero},
    {"Sun Nov  6 08:77:37 1994", -1, kZero},
    {"Sun", -1, kZero},
    {"", -1, kZero},
};

// Lets googletest name a failing row by its text instead of by the bytes of the struct.
void PrintTo(const DateCase& c, std::ostream* os) { *os << c.text; }

class HttpDateParse : public ::testing::TestWithParam<DateCase> {};

}  // namespace

TEST_P(HttpDateParse, ReadsEveryForm) {
    const DateCase& c = GetParam();
    // The nines are a mark: a field that the parser leaves untouched, even when it refuses the
    // text, fails the comparison.
    ZELDATETIME date = {9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(ParseHttpDate(Z(c.text), &date), c.result);
    EXPECT_EQ(date.year, c.date.year);
    EXPECT_EQ(date.month, c.date.month);
    EXPECT_EQ(date.day, c.date.day);
    EXPECT_EQ(date.weekday, c.date.weekday);
    EXPECT_EQ(date.hour, c.date.hour);
    EXPECT_EQ(date.minute, c.date.minute);
    EXPECT_EQ(date.second, c.date.second);
}

// Each row runs as a test of its own, so one bad date does not hide the others.
INSTANTIATE_TEST_SUITE_P(Table, HttpDateParse, ::testing::ValuesIn(kDates));

TEST(HttpDate, NamesAndTime) {
    const char* days[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
    for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(ParseWeekday(Z(days[i])), i);
    const char* months[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(ParseMonth(Z(months[i])), i + 1);
    // Only the three-letter names count; a longer or shorter form is refused rather than matched
    // by its start.
    for (const char* bad : {"su", "sunday", "", "xyz"}) EXPECT_EQ(ParseWeekday(Z(bad)), -1) << bad;
    for (const char* bad : {"ja", "janu", "", "foo"}) EXPECT_EQ(ParseMonth(Z(bad)), -1) << bad;

    ZELDATETIME t = {};
    EXPECT_EQ(ParseTime(u"24:60:60", &t), 0);
    // Folds three checks into one number: 24 * 10000 + 60 * 100 + 60 is 246060.
    EXPECT_EQ(t.hour * 10000 + t.minute * 100 + t.second, 246060);
    EXPECT_EQ(ParseTime(u"07:08", &t), 0) << "a missing second reads as 0";
    // t still held 60 from the call before, so the 0 shows that a missing second is written and
    // not skipped.
    EXPECT_EQ(t.second, 0);
    EXPECT_EQ(ParseTime(u"-1:00:00", &t), -1);
}

TEST(HttpDate, FormatsTheFirstForm) {
    struct FormatCase {
        ZELDATETIME date;
        const char* text;
    };
    // The weekday is taken from its field and not worked out from the date. Values outside the
    // name tables move to the nearest end: weekday 9 gives Sat and -4 gives Sun, month 0 gives Jan
    // and 13 gives Dec.
    const FormatCase cases[] = {
        {k1994, "Sun, 06 Nov 1994 08:49:37 GMT"},
        {{2099, 11, 9, 3, 23, 12, 40}, "Wed, 09 Nov 2099 23:12:40 GMT"},
        {{94, 12, 31, 6, 24, 0, 60}, "Sat, 31 Dec 0094 24:00:60 GMT"},  // as stored
        {{2024, 0, 5, 9, 1, 2, 3}, "Sat, 05 Jan 2024 01:02:03 GMT"},    // names clamped
        {{2024, 13, 5, -4, 1, 2, 3}, "Sun, 05 Dec 2024 01:02:03 GMT"},
    };
    for (const FormatCase& c : cases) {
        // The old content shows that the text is replaced, not added to.
        ZelString text = u"old";
        EXPECT_EQ(FormatHttpDate(c.date, text), 0);
        EXPECT_EQ(ToUtf8(text), c.text);
    }
    // A parsed date of the first form writes its text back.
    for (const char* text : {"Sun, 06 Nov 1994 08:49:37 GMT", "Fri, 29 Feb 2008 00:00:01 GMT"}) {
        ZELDATETIME date;
        ASSERT_EQ(ParseHttpDate(Z(text), &date), 0);
        ZelString back;
        FormatHttpDate(date, back);
        // This holds only for four-digit years: a year read as 94 would be written as 0094.
        EXPECT_EQ(ToUtf8(back), text);
    }
}
