#pragma once
#include <cstdint>

// A rectangle by its edges. Clip rectangles are inclusive on all four edges.
struct ZelRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;

    constexpr ZelRect() : left(0), top(0), right(0), bottom(0) {}
    constexpr ZelRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
    constexpr bool operator==(const ZelRect&) const = default;
};
