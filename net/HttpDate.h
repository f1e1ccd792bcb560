#pragma once
#include <cstdint>

#include "zelcore/ZELDATETIME.h"

class ZelString;

// Dates of HTTP headers. The parser reads the three forms of HTTP/1.1 by
// fixed positions, chosen by the unit at position 3: a blank for the C
// library's asctime form ("Sun Nov  6 08:49:37 1994"), a comma for RFC 1123
// ("Sun, 06 Nov 1994 08:49:37 GMT"), anything else for RFC 850 ("Sunday,
// 06-Nov-94 08:49:37 GMT", whose year is kept as written; a four-digit year
// there is read too). Names match in any case; separators and the zone are
// not checked; numbers are read with ZelTextUtil::Atoi, so a field cut short
// by the end of the text reads as 0. The weekday comes from the name, never
// from the date; hours up to 24 and minutes and seconds up to 60 pass.

// 0 with every field set, or -1 with every field 0.
int32_t ParseHttpDate(const ZelString& text, ZELDATETIME* out);
// Writes the RFC 1123 form of the date as stored (no zone conversion); a
// weekday or month out of range writes the nearest name. Returns 0.
int32_t FormatHttpDate(const ZELDATETIME& date, ZelString& out);

// 0 (Sunday) to 6 for a three-letter weekday name, else -1.
int32_t ParseWeekday(const ZelString& name);
// 1 to 12 for a three-letter month name, else -1.
int32_t ParseMonth(const ZelString& name);
// Reads "HH:MM:SS" into the hour, minute and second of out: 0, or -1.
int32_t ParseTime(const ZelString& text, ZELDATETIME* out);
