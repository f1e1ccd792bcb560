#pragma once
#include <cstdint>

// The library's alignment record. Horizontal: 0 left, 1 right, 2 centre;
// vertical: 0 top, 1 bottom, 2 middle; the point is carried, not used.
struct VekKIVLayout {
    int32_t hAlign = 0;
    int32_t vAlign = 0;
    int32_t x = 0;
    int32_t y = 0;
};
