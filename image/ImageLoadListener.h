#pragma once
#include <cstdint>

// What a loading image tells its owner. The image keeps a plain pointer.
inline constexpr int32_t IMAGE_SIZE_QUERY = 0;  // argument: the decode's DecodeInfo, before the picture is made
inline constexpr int32_t IMAGE_READY = 1;       // argument: null
inline constexpr int32_t IMAGE_FAILED = 2;      // argument: null
// STREAM_NET_EVENT (argument: the TransportEvent) is passed on as it came.

class ImageLoadListener {
public:
    virtual int32_t OnImageEvent(int32_t code, intptr_t argument) = 0;

protected:
    ~ImageLoadListener() = default;
};
