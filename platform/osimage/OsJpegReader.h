#pragma once
#include <cstddef>
#include <cstdint>

class OsPicture;

// JPEG pictures through libjpeg-turbo.
class OsJpegReader {
public:
    // The natural size from the header alone; false when the header cannot
    // be read or the size is refused.
    static bool ReadSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height);
    // Decodes the picture. With a wanted size of half the natural size or
    // less, the library's own scaling decodes it at the smallest of 1/2, 1/4
    // and 1/8 that still covers the wanted size (0 for either side: natural).
    // False for data that is damaged or ends early.
    static bool Decode(const uint8_t* data, size_t size, int32_t wantWidth, int32_t wantHeight, OsPicture* out);
};
