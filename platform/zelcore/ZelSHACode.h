#pragma once
#include <cstdint>

// The 32-bit digest of a text.
class ZelSHACode {
public:
    // SHA-1 over the UTF-16LE bytes of count units; the value is the first
    // four digest bytes read big-endian.
    static uint32_t SHA(const char16_t* units, int32_t count);
};
