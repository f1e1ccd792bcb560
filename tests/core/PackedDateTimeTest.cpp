/*
 * Checks that a date and time pack into two 32-bit numbers and come back unchanged except for the
 * weekday.
 */
#include <gtest/gtest.h>

#include "core/PackedDateTime.h"

TEST(PackedDateTime, PacksAndUnpacks) {
    struct Case {
        // The date is year, month and day as 16, 8 and 8 bits: 2009-03-07 gives 07D9, 03, 07. The
        // time is milliseconds since midnight: 14:05:09 is 50709 seconds, so 50709000.
        ZELDATETIME in;
        uint32_t date;
        uint32_t time;
    } cases[] = {
        {{2009, 3, 7, 6, 14, 5, 9}, 0x07D90307u, 50709000u},
        {{2000, 1, 1, 6, 0, 0, 0}, 0x07D00101u, 0u},
        {{1999, 12, 31, 5, 23, 59, 59}, 0x07CF0C1Fu, 86399000u},
        {{40000, 12, 31, 0, 12, 0, 0}, 0x9C400C1Fu, 43200000u},  // bit 15 of the year set
    };
    for (const Case& c : cases) {
        PackedDateTime p(c.in.year, c.in.month, c.in.day, c.in.weekday, c.in.hour, c.in.minute, c.in.second);
        EXPECT_EQ(p.date, c.date) << c.in.year;
        EXPECT_EQ(p.time, c.time) << c.in.year;
        PackedDateTime fromRecord(c.in);
        EXPECT_EQ(fromRecord.date, p.date);
        EXPECT_EQ(fromRecord.time, p.time);

        ZELDATETIME out;
        // A value no weekday has, so the test sees that Unpack writes 0 and does not just leave
        // the field alone.
        out.weekday = 99;
        p.Unpack(&out);
        ZELDATETIME expected = c.in;
        expected.weekday = 0;  // not kept
        EXPECT_EQ(out.year, expected.year);
        EXPECT_EQ(out.month, expected.month);
        EXPECT_EQ(out.day, expected.day);
        EXPECT_EQ(out.weekday, 0);
        EXPECT_EQ(out.hour, expected.hour);
        EXPECT_EQ(out.minute, expected.minute);
        EXPECT_EQ(out.second, expected.second);
    }
}
