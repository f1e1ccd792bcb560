#pragma once
#include <algorithm>
#include <cstdint>

#include "zelcore/ZelPoint.h"
#include "zelcore/ZelRect.h"

// Sums of markup-given sizes are taken in 64 bits and saturated back.
inline int32_t SatInt32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Whether two inclusive rectangles share a pixel.
inline bool Overlaps(const ZelRect& a, const ZelRect& b) {
    return std::max(a.left, b.left) <= std::min(a.right, b.right) && std::max(a.top, b.top) <= std::min(a.bottom, b.bottom);
}

// The inclusive rectangle of size at topLeft, its far edges saturated.
inline ZelRect RectAt(const ZelPoint& topLeft, const ZelPoint& size) {
    return ZelRect(topLeft.x, topLeft.y, SatInt32(int64_t(topLeft.x) + size.x - 1),
                   SatInt32(int64_t(topLeft.y) + size.y - 1));
}
