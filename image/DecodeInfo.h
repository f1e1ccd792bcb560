#pragma once
#include <cstdint>

#include "zelcore/ZelPoint.h"

// The parameters of one decode, as its listener sees them when it is asked
// (DecodeListener code 3) and may change them.
class DecodeInfo {
public:
    // The wanted size; the picture's own size on entry.
    virtual ZelPoint* GetSize() = 0;
    // The wanted bits per pixel; 16 on entry.
    virtual int32_t* GetBitsPerPixel() = 0;
    virtual int32_t GetOption1() = 0;  // always 0
    virtual int32_t GetOption2() = 0;  // always 0
    virtual int32_t GetOption3() = 0;  // always 0
    virtual int32_t* GetOptionData() = 0;  // points at a 0

protected:
    ~DecodeInfo() = default;
};
