#pragma once
#include <cstdint>

#include "zelcore/ZELDATETIME.h"

// The 8-byte form of a date and time: year << 16 | month << 8 | day, and the
// milliseconds since midnight. The weekday is not kept.
struct PackedDateTime {
    uint32_t date = 0;
    uint32_t time = 0;

    PackedDateTime() = default;
    PackedDateTime(int32_t year, int32_t month, int32_t day, int32_t weekday, int32_t hour, int32_t minute,
                   int32_t second);
    explicit PackedDateTime(const ZELDATETIME& dt);

    // Fills out (weekday 0); the year is read as an unsigned 16-bit field.
    void Unpack(ZELDATETIME* out) const;
};
static_assert(sizeof(PackedDateTime) == 8, "PackedDateTime is two 32-bit words");
