#pragma once
#include <cstdint>

// The millisecond timer the page view reads for key repeat and tooltips;
// differences are taken as the signed value of an unsigned subtraction.
class PageClock {
public:
    static uint32_t Now();
    // Tests drive time themselves; null goes back to the monotonic clock.
    static void SetSource(uint32_t (*source)());
};
