#pragma once
#include <cstdint>

class ZelStream;

// The 32-bit little-endian header words and the stored payload (method 0,
// a length, the bytes) of the image stream forms.
class ZelImagePayload {
public:
    static constexpr int32_t kStored = 0;

    // False when the stream ends first.
    static bool ReadWord(ZelStream* stream, int32_t* value);
    static bool WriteWord(ZelStream* stream, int32_t value);
    // Reads a payload's method and length: true for a stored payload whose
    // length lies in 0 to capacity. Compressed payloads are refused.
    static bool ReadStoredLength(ZelStream* stream, int64_t capacity, int32_t* length);
    static bool WriteStoredLength(ZelStream* stream, int32_t length);
    // Exactly n bytes (n may be 0).
    static bool ReadBytes(ZelStream* stream, uint8_t* out, int32_t n);
    static bool WriteBytes(ZelStream* stream, const uint8_t* data, int32_t n);
};
