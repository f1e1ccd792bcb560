#pragma once
#include <cstdint>

// The bounds every picture read from a stream keeps to: its header values
// are untrusted network input and are checked before they drive a read, an
// allocation or a loop.
class ImageLimits {
public:
    static constexpr int32_t kMaxSide = 8192;
    static constexpr int64_t kMaxPixels = int64_t(16) << 20;
    static constexpr int32_t kMaxFrames = 1024;
    static constexpr int32_t kMaxItems = 65536;
    static constexpr int32_t kMaxDelay = 600000;  // milliseconds

    // Sides of 1 to kMaxSide and at most kMaxPixels.
    static bool SidesFit(int32_t width, int32_t height) {
        return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
               int64_t(width) * height <= kMaxPixels;
    }
    // The most run-length data a picture of these sides can need: an op and
    // a padded pixel for every pixel, an op ending every row, the end op.
    static int64_t MaxRunLengthData(int32_t width, int32_t height) {
        return (int64_t(width) * 8 + 4) * height + 4;
    }
};
