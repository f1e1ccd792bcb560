#pragma once
#include <cstdint>

#include "image/StreamImageLoad.h"
#include "net/StreamListener.h"
#include "zelcore/ZelRLEImage.h"

// A run-length image that fills itself from a resource stream: width,
// height, format, a reserved value, the data size (32-bit little-endian),
// then a chunked payload of the data, decoded in place. Until it is ready it
// draws a 16 x 16 outline. Sides of 1 to 8192, at most 16 megapixels, and no
// more data than the worst coding of its pixels needs.
class AsyncRLEImage : public ZelRLEImage, public StreamListener, private StreamImageSink {
public:
    static constexpr int32_t kKind = 2;  // the object id's kind
    static constexpr int32_t kHeaderSize = 20;

    static AsyncRLEImage* Create();  // count 1, idle

    void Free() override;
    // The stream form read whole: 0 when ready, -1 (failed, 0 x 0) otherwise.
    int32_t LoadFmStream(ZelStream* stream) override;
    int32_t Reset(int32_t, int32_t, int32_t) override { return 0; }
    int32_t BltTo(ZelRawImage* target, int32_t x, int32_t y, uint32_t mode, intptr_t extra) override;
    int32_t BltTo(ZelRawImage* target, int32_t dx, int32_t dy, int32_t width, int32_t height, int32_t sx,
                  int32_t sy, uint32_t mode, intptr_t extra) override;

    int32_t OnStreamEvent(int32_t code, intptr_t value, int32_t extra) override;
    int32_t OnStreamOpen(ResourceStream* stream, int32_t, int32_t) override;

    // Stops a load and aborts its stream; a ready image stays ready.
    void CancelLoad() { m_load.Cancel(true); }
    // Stops a load fed from a stream its owner reads on, leaving the stream.
    void LetStreamGo() { m_load.Cancel(false); }
    bool IsReady() const { return m_load.IsReady(); }
    int32_t GetLoadState() const { return m_load.GetState(); }

private:
    AsyncRLEImage();
    ~AsyncRLEImage() override = default;

    uint8_t* TakeHeader(ResourceStream* stream, int32_t& room) override;
    void TakePayload() override {}
    void DropLoad(bool failed) override;

    StreamImageLoad m_load{*this, kHeaderSize};
};
