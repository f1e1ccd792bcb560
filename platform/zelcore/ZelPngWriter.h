#pragma once
#include <cstdint>

class ZelRawImage;

// Writes a raw image (a canvas among them) as an 8-bit RGB PNG file; palette
// indices are looked up in the image's palette.
class ZelPngWriter {
public:
    // path is a path of the operating system. 0, or -1 when the image has no
    // pixels or the file cannot be written.
    static int32_t Write(ZelRawImage* image, const char* path);
};
