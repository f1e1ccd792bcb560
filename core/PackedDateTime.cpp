/*
 * Packs a date and time by shifts and multiplication, and unpacks them by division and remainder.
 */
#include "core/PackedDateTime.h"

// Fields are not range-checked: 2024, 3, 5 gives 0x07E80305, but a month above 255 would run into
// the year.
PackedDateTime::PackedDateTime(int32_t year, int32_t month, int32_t day, int32_t /*weekday*/, int32_t hour,
                               int32_t minute, int32_t second)
    : date(uint32_t(year) << 16 | uint32_t(month) << 8 | uint32_t(day)),
      time(uint32_t(hour) * 3600000u + uint32_t(minute) * 60000u + uint32_t(second) * 1000u) {}

PackedDateTime::PackedDateTime(const ZELDATETIME& dt)
    : PackedDateTime(dt.year, dt.month, dt.day, dt.weekday, dt.hour, dt.minute, dt.second) {}

void PackedDateTime::Unpack(ZELDATETIME* out) const {
    *out = ZELDATETIME{};
    out->year = int32_t(date >> 16);
    out->month = int32_t((date >> 8) & 255);
    out->day = int32_t(date & 255);
    // 13:45:30 is 49530000: 13 whole hours, 825 minutes % 60 = 45, 49530 seconds % 60 = 30.
    out->hour = int32_t(time / 3600000u);
    out->minute = int32_t(time / 60000u % 60);
    out->second = int32_t(time / 1000u % 60);
}
