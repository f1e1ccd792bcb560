#pragma once
#include <cstdint>

// Decompression of whole zlib streams (RFC 1950), what the private server
// sends for compressed pages.
class ZelZip {
public:
    // Unpacks inputLength bytes into output, writing at most *length bytes.
    // *length becomes the bytes written. 0 when the stream was complete and
    // fitted; -1 when it is damaged, truncated or larger than *length (what
    // was unpacked up to that point stays in output and is counted).
    static int32_t UnzipData(void* output, int32_t* length, const void* input, int32_t inputLength);
};
