#pragma once
#include <cstdint>
#include <vector>

#include "image/StreamFedImage.h"
#include "zelcore/ZelRawImage.h"

// A raw image that fills itself from a resource stream: width, height and
// format (32-bit little-endian), then a chunked payload of the rows top
// first, packed without gaps. Until its pixels are complete it draws a
// one-pixel outline of its placeholder size (16 x 16, then the size Reset
// gives) in their place. Sides of 1 to 8192 and at most 16 megapixels.
class AsyncRawImage : public StreamFedImage<ZelRawImage> {
public:
    static constexpr int32_t kKind = 1;  // the object id's kind
    static constexpr int32_t kHeaderSize = 12;

    static AsyncRawImage* Create();  // count 1, idle

    uint8_t* LockData(int32_t x, int32_t y) override;  // null until ready
    int32_t Reset(int32_t width, int32_t height, int32_t bitsPerPixel) override;
    int32_t FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) override;  // 0 until ready

private:
    AsyncRawImage() : StreamFedImage(kKind, kHeaderSize) {}
    ~AsyncRawImage() override = default;

    uint8_t* TakeHeader(ResourceStream* stream, int32_t& room) override;
    void TakePayload() override;
    void DropLoad(bool failed) override;

    std::vector<uint8_t> m_rows;  // the decoded rows during a load
};
