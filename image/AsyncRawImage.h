#pragma once
#include <cstdint>
#include <vector>

#include "image/StreamImageLoad.h"
#include "net/StreamListener.h"
#include "zelcore/ZelRawImage.h"

// A raw image that fills itself from a resource stream: width, height and
// format (32-bit little-endian), then a chunked payload of the rows top
// first, packed without gaps. Until its pixels are complete it draws a
// one-pixel outline of its placeholder size (16 x 16, then the size Reset
// gives) in their place. Sides of 1 to 8192 and at most 16 megapixels.
class AsyncRawImage : public ZelRawImage, public StreamListener, private StreamImageSink {
public:
    static constexpr int32_t kKind = 1;  // the object id's kind
    static constexpr int32_t kHeaderSize = 12;

    static AsyncRawImage* Create();  // count 1, idle

    void Free() override;
    // The stream form read whole: 0 when ready, -1 (failed, 0 x 0) otherwise.
    int32_t LoadFmStream(ZelStream* stream) override;
    uint8_t* LockData(int32_t x, int32_t y) override;  // null until ready
    int32_t Reset(int32_t width, int32_t height, int32_t bitsPerPixel) override;
    int32_t BltTo(ZelRawImage* target, int32_t x, int32_t y, uint32_t mode, intptr_t extra) override;
    int32_t BltTo(ZelRawImage* target, int32_t dx, int32_t dy, int32_t width, int32_t height, int32_t sx,
                  int32_t sy, uint32_t mode, intptr_t extra) override;
    int32_t FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) override;  // 0 until ready

    int32_t OnStreamEvent(int32_t code, intptr_t value, int32_t extra) override;
    int32_t OnStreamOpen(ResourceStream* stream, int32_t, int32_t) override;

    // Stops a load and aborts its stream; a ready image stays ready.
    void CancelLoad() { m_load.Cancel(true); }
    // Stops a load fed from a stream its owner reads on, leaving the stream.
    void LetStreamGo() { m_load.Cancel(false); }
    bool IsReady() const { return m_load.IsReady(); }
    int32_t GetLoadState() const { return m_load.GetState(); }

private:
    AsyncRawImage();
    ~AsyncRawImage() override = default;

    uint8_t* TakeHeader(ResourceStream* stream, int32_t& room) override;
    void TakePayload() override;
    void DropLoad(bool failed) override;

    StreamImageLoad m_load{*this, kHeaderSize};
    std::vector<uint8_t> m_rows;  // the decoded rows during a load
    int32_t m_placeholderWidth = StreamImageLoad::kPlaceholderSide;
    int32_t m_placeholderHeight = StreamImageLoad::kPlaceholderSide;
};
