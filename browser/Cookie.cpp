/*
 * Turns one Set-Cookie value into a record, and later tells whether that record may still be sent
 * or written to a file. Parse fills the fields from the pieces of CookieAttribute::Split and lets
 * IsSafe give the verdict. Two clocks are at work: a max-age runs from created on the millisecond
 * timer, while an Expires date is held against the system date, both as seconds from ToSeconds.
 * ExpiresToSave joins the two, turning what is left of a max-age into a date.
 */
#include "browser/Cookie.h"

#include <ctime>

#include "browser/CookieAttribute.h"
#include "net/HttpDate.h"
#include "zelcore/ZelOSUtil.h"
#include "zelcore/ZelTextUtil.h"

namespace {

// Dates as seconds since 1970 and back, in UTC.
int64_t ToSeconds(const ZELDATETIME& d) {
    tm t{};
    t.tm_year = d.year - 1900;
    t.tm_mon = d.month - 1;
    t.tm_mday = d.day;
    t.tm_hour = d.hour;
    t.tm_min = d.minute;
    t.tm_sec = d.second;
    // timegm takes the fields as UTC, where mktime would apply the local time zone. It ignores
    // tm_wday, so the weekday is not filled in.
    return int64_t(timegm(&t));
}

ZELDATETIME FromSeconds(int64_t seconds) {
    time_t at = time_t(seconds);
    tm t{};
    gmtime_r(&at, &t);
    return ZELDATETIME{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_wday, t.tm_hour, t.tm_min, t.tm_sec};
}

// The Expires date in seconds; false when it does not parse. Two-digit
// years are those of 1970 to 2069.
bool ExpiresAt(const ZelString& text, int64_t& seconds) {
    ZELDATETIME date;
    if (ParseHttpDate(text, &date) != 0) return false;
    if (date.year >= 0 && date.year < 100) date.year += date.year < 70 ? 2000 : 1900;
    seconds = ToSeconds(date);
    return true;
}

int64_t Now() {
    ZELDATETIME now;
    ZelOSUtil::SystemDateTime(&now);
    return ToSeconds(now);
}

bool HasAny(const ZelString& text, const char16_t* units) {
    for (int32_t i = 0; i < text.GetLength(); ++i)
        for (const char16_t* u = units; *u; ++u)
            if (*text.GetAt(i) == *u) return true;
    return false;
}

// Kept apart from HasAny, whose list of units ends at the first NUL and so cannot contain one.
bool HasBreakOrNul(const ZelString& text) {
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        char16_t c = *text.GetAt(i);
        if (c == u'\r' || c == u'\n' || c == 0) return true;
    }
    return false;
}

}  // namespace

Cookie::Cookie() : created(ZelOSUtil::GetTimer64()) {}

bool Cookie::Parse(const ZelString& text) {
    *this = Cookie();
    bool found = false;
    for (const CookieAttribute& piece : CookieAttribute::Split(text)) {
        ZelString key = piece.name.ToLower();
        if (key == u"comment") comment = piece.value;
        else if (key == u"commenturl") commentUrl = piece.value;
        else if (key == u"discard") discard = 1;
        else if (key == u"domain") domain = piece.value;
        else if (key == u"max-age") {
            maxAge = ZelTextUtil::Atou(piece.value.GetBuffer());
            maxAgeGiven = true;
        } else if (key == u"path") path = piece.value;
        else if (key == u"port") port = piece.value;
        else if (key == u"secure") {
            // A bare "Secure" leaves this text empty, so the flag below is what records that the
            // attribute was there.
            secure = piece.value;
            secureOnly = true;
        } else if (key == u"version") version = piece.value;
        else if (key == u"expires") expires = piece.value;
        else if (!found && piece.hasValue) {
            // In "a=1; Path=/; b=2" the cookie is a=1; b=2 finds found already set and is dropped.
            name = piece.name;
            value = piece.value;
            found = true;
        }
    }
    return found && IsSafe();
}

bool Cookie::IsValid() const {
    // Signed, so that a clock set back does not end every cookie.
    int64_t elapsed = int64_t(ZelOSUtil::GetTimer64() - created);
    // Widened before multiplying: the default max-age of 134217727 seconds is 134217727000 ms, too
    // large for 32 bits.
    if (elapsed > int64_t(maxAge) * 1000) return false;
    if (discard) return false;
    if (expires.IsEmpty()) return true;
    int64_t at;
    return ExpiresAt(expires, at) && at >= Now();
}

bool Cookie::Matches(bool overHttps) const { return !secureOnly || overHttps; }

bool Cookie::IsSafe() const {
    // "=" is barred from the name only, since a cookie text is divided at its first "=" when read
    // back.
    return !name.IsEmpty() && !HasBreakOrNul(name) && !HasBreakOrNul(value) && !HasAny(name, u"=;") &&
           !HasAny(value, u";");
}

ZelString Cookie::ExpiresToSave() const {
    if (!maxAgeGiven) return expires;
    int64_t elapsed = int64_t(ZelOSUtil::GetTimer64() - created) / 1000;
    // The timer value in created means nothing to a later run, so the remaining life becomes a
    // date: a Max-Age of 3600 set 600 seconds ago ends 3000 seconds from now.
    int64_t end = Now() + int64_t(maxAge) - elapsed;
    int64_t at;
    if (!expires.IsEmpty() && ExpiresAt(expires, at) && at <= end) return expires;
    ZelString text;
    FormatHttpDate(FromSeconds(end), text);
    return text;
}
