/*
 * Turns the date text of HTTP headers into a ZELDATETIME and back. ParseHttpDate picks one of
 * three parsers by layout; each cuts its fields out by position, looks names up with FindName,
 * leaves the clock to ParseTime and stops at the first field that fails. FormatHttpDate writes
 * only the layout that ParseRfc1123Date reads. Nothing is kept between calls, and the order of the
 * constant name tables gives the numbers.
 */
#include "net/HttpDate.h"

#include "zelcore/ZelString.h"
#include "zelcore/ZelTextUtil.h"

namespace {

const char16_t* const kShortDays[7] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
const char16_t* const kLongDays[7] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                      u"Thursday", u"Friday", u"Saturday"};
const char16_t* const kMonths[12] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                     u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};

// Index of the table entry that equals name in any case, or -1.
int32_t FindName(const char16_t* const* table, int32_t n, const ZelString& name) {
    // Both sides are lowered, so "NOV" finds "Nov". An empty name equals no entry and gives -1.
    ZelString lower = name.ToLower();
    for (int32_t i = 0; i < n; ++i)
        if (lower == ZelString(table[i]).ToLower()) return i;
    return -1;
}

int32_t Number(const ZelString& text, int32_t start, int32_t n) {
    return ZelTextUtil::Atoi(text.Mid(start, n).GetBuffer());
}

bool IsDigit(const ZelString& text, int32_t i) {
    char16_t c = *text.GetAt(i);
    return c >= u'0' && c <= u'9';
}

bool InRange(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

// Www, DD Mmm YYYY HH:MM:SS GMT
int32_t ParseRfc1123Date(const ZelString& text, ZELDATETIME* out) {
    out->weekday = ParseWeekday(text.Mid(0, 3));
    if (out->weekday < 0) return -1;
    out->day = Number(text, 5, 2);
    if (!InRange(out->day, 1, 31)) return -1;
    out->month = ParseMonth(text.Mid(8, 3));
    if (out->month < 0) return -1;
    out->year = Number(text, 12, 4);
    return ParseTime(text.Mid(17, 8), out);
}

// Weekday, DD-Mmm-YY HH:MM:SS GMT
int32_t ParseRfc850Date(const ZelString& text, ZELDATETIME* out) {
    int32_t c = text.Find(u",");
    if (c < 0) return -1;
    out->weekday = FindName(kLongDays, 7, text.Left(c));
    if (out->weekday < 0) return -1;
    out->day = Number(text, c + 2, 2);
    if (!InRange(out->day, 1, 31)) return -1;
    out->month = ParseMonth(text.Mid(c + 5, 3));
    if (out->month < 0) return -1;
    // Cookie dates often carry four digits in this form.
    int32_t yearDigits = IsDigit(text, c + 11) && IsDigit(text, c + 12) ? 4 : 2;
    out->year = Number(text, c + 9, yearDigits);
    // Offsets count from the comma, as the day names differ in length. For "Sunday, 06-Nov-94
    // 08:49:37 GMT" c is 6, the year starts at 15 and the time at 6 + 10 + 2 = 18; with the year
    // 1994 the time starts at 20.
    return ParseTime(text.Mid(c + 10 + yearDigits, 8), out);
}

// Www Mmm D HH:MM:SS YYYY, a one-digit day after a second blank
int32_t ParseAsctimeDate(const ZelString& text, ZELDATETIME* out) {
    out->weekday = ParseWeekday(text.Mid(0, 3));
    if (out->weekday < 0) return -1;
    out->month = ParseMonth(text.Mid(4, 3));
    if (out->month < 0) return -1;
    out->day = *text.GetAt(8) == u' ' ? Number(text, 9, 1) : Number(text, 8, 2);
    if (!InRange(out->day, 1, 31)) return -1;
    if (ParseTime(text.Mid(11, 8), out) != 0) return -1;
    out->year = Number(text, 20, 4);
    return 0;
}

}  // namespace

int32_t ParseWeekday(const ZelString& name) { return FindName(kShortDays, 7, name); }

int32_t ParseMonth(const ZelString& name) {
    int32_t i = FindName(kMonths, 12, name);
    // The table counts from 0 and months from 1: "Nov" is entry 10 and gives 11.
    return i < 0 ? -1 : i + 1;
}

// Each field is stored before it is checked, so after -1 out holds the value that failed.
// ParseHttpDate wipes it; a direct caller must not use it.
int32_t ParseTime(const ZelString& text, ZELDATETIME* out) {
    out->hour = Number(text, 0, 2);
    if (!InRange(out->hour, 0, 24)) return -1;
    out->minute = Number(text, 3, 2);
    if (!InRange(out->minute, 0, 60)) return -1;
    out->second = Number(text, 6, 2);
    return InRange(out->second, 0, 60) ? 0 : -1;
}

int32_t ParseHttpDate(const ZelString& text, ZELDATETIME* out) {
    *out = ZELDATETIME{};
    char16_t at3 = *text.GetAt(3);
    int32_t r = at3 == u' '   ? ParseAsctimeDate(text, out)
                : at3 == u',' ? ParseRfc1123Date(text, out)
                              : ParseRfc850Date(text, out);
    if (r != 0) *out = ZELDATETIME{};
    return r;
}

int32_t FormatHttpDate(const ZELDATETIME& date, ZelString& out) {
    // Clamped because both values index the name tables: a weekday of 9 would read past the end
    // and comes out as "Sat".
    int32_t weekday = date.weekday < 0 ? 0 : date.weekday > 6 ? 6 : date.weekday;
    int32_t month = date.month < 1 ? 1 : date.month > 12 ? 12 : date.month;
    out = kShortDays[weekday];
    out += u", ";
    // The widths keep the later fields where ParseRfc1123Date looks for them, the month at 8, the
    // year at 12 and the time at 17.
    out += ZelString(date.day, 2);
    out += u" ";
    out += kMonths[month - 1];
    out += u" ";
    out += ZelString(date.year, 4);
    out += u" ";
    out += ZelString(date.hour, 2);
    out += u":";
    out += ZelString(date.minute, 2);
    out += u":";
    out += ZelString(date.second, 2);
    out += u" GMT";
    return 0;
}
