#pragma once
#include <cstdint>

#include "image/StreamFedImage.h"
#include "zelcore/ZelRLEImage.h"

// A run-length image that fills itself from a resource stream: width,
// height, format, a reserved value, the data size (32-bit little-endian),
// then a chunked payload of the data, decoded in place. Until it is ready it
// draws a 16 x 16 outline. Sides of 1 to 8192, at most 16 megapixels, and no
// more data than the worst coding of its pixels needs.
class AsyncRLEImage : public StreamFedImage<ZelRLEImage> {
public:
    static constexpr int32_t kKind = 2;  // the object id's kind
    static constexpr int32_t kHeaderSize = 20;

    static AsyncRLEImage* Create();  // count 1, idle

    int32_t Reset(int32_t, int32_t, int32_t) override { return 0; }

private:
    AsyncRLEImage() : StreamFedImage(kKind, kHeaderSize) {}
    ~AsyncRLEImage() override = default;

    uint8_t* TakeHeader(ResourceStream* stream, int32_t& room) override;
    void TakePayload() override {}
    void DropLoad(bool failed) override;
};
