#pragma once
#include <cstdint>

// What a decode or a JPEG write reports. The codec keeps the pointer only
// for the call.
inline constexpr int32_t DECODE_DONE = 1;          // data: the new ZelRawImage; take a reference to keep it
inline constexpr int32_t DECODE_FAILED = 2;        // data: null
inline constexpr int32_t DECODE_PARAMS = 3;        // data: the DecodeInfo, before the picture is made
inline constexpr int32_t DECODE_JPEG_WRITTEN = 4;  // data: null; sent whether or not the file was written

class DecodeListener {
public:
    virtual void OnDecodeEvent(int32_t, void*) {}

protected:
    ~DecodeListener() = default;
};
