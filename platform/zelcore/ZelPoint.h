#pragma once
#include <cstdint>

// A point, also used as a size (x = width, y = height).
struct ZelPoint {
    int32_t x;
    int32_t y;

    constexpr ZelPoint() : x(0), y(0) {}
    constexpr explicit ZelPoint(int32_t v) : x(v), y(v) {}
    constexpr ZelPoint(int32_t px, int32_t py) : x(px), y(py) {}
    constexpr bool operator==(const ZelPoint&) const = default;
};
