#pragma once
#include <cstddef>
#include <cstdint>

class OsPicture;

// GIF pictures through giflib: the first frame only, on the logical screen.
// The picture has no alpha: transparent pixels, and the screen the frame
// does not cover, are white, the usual page background.
class OsGifReader {
public:
    static constexpr uint32_t kBackground = 0xFFFFFF;

    // The logical screen's size; false when the header cannot be read or the
    // size is refused.
    static bool ReadSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height);
    // False for damaged data, data that ends inside the first frame, or a
    // first frame without a colour map.
    static bool Decode(const uint8_t* data, size_t size, OsPicture* out);
};
