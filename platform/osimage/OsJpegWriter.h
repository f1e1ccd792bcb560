#pragma once
#include <cstddef>
#include <cstdint>

// Writes 32-bit pixels (bytes B, G, R, X) as a baseline JPEG file through
// libjpeg-turbo.
class OsJpegWriter {
public:
    static constexpr int kQuality = 90;

    // Rows lie pitch bytes apart from row 0 (negative for bottom-up rows).
    // False when the size is refused or the file cannot be created or
    // written; a file left half written is removed.
    static bool Write(const char* path, int32_t width, int32_t height, const uint8_t* row0, ptrdiff_t pitch);
};
