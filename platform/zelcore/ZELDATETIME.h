#pragma once
#include <cstdint>

// The core library's date and time record (UTC). Stored raw, 28 bytes, in
// the cache index.
struct ZELDATETIME {
    int32_t year;     // four digits
    int32_t month;    // 1 to 12
    int32_t day;      // 1 to 31
    int32_t weekday;  // 0 = Sunday
    int32_t hour;
    int32_t minute;
    int32_t second;
};
static_assert(sizeof(ZELDATETIME) == 28, "ZELDATETIME is seven 32-bit words");
