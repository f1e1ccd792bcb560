#pragma once
#include <cstddef>
#include <cstdint>

class OsPicture;

// BMP pictures, read by our own bounded reader: 1, 4, 8, 24 and 32 bits per
// pixel, uncompressed, and run-length coded 8 and 4 bits; rows bottom-up
// (a positive height) or top-down (a negative one, uncompressed only). The
// info header is the 12-byte core form or the 40-byte form and its longer
// successors. Every field is checked against the file before it is used:
// a palette of more than 256 entries, pixel data that starts or runs past
// the end of the file (both found from the header alone), and a run-length
// stream that ends before its last row are refused.
class OsBmpReader {
public:
    static bool ReadSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height);
    static bool Decode(const uint8_t* data, size_t size, OsPicture* out);
};
