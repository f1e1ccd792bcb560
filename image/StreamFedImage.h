#pragma once
#include <cstdint>

#include "image/StreamImageLoad.h"
#include "net/StreamListener.h"

// A core image class made able to fill itself from a resource stream: the
// stream listener, the load and the placeholder outline it draws until its
// pixels are complete. The class on top reads the header and keeps the
// payload (StreamImageSink).
template <class Core>
class StreamFedImage : public Core, public StreamListener, protected StreamImageSink {
public:
    void Free() override {
        m_load.Clear();
        Core::Free();
    }
    // The stream form read whole: 0 when ready, -1 (failed, 0 x 0) otherwise.
    int32_t LoadFmStream(ZelStream* stream) override { return m_load.LoadSync(stream); }
    int32_t BltTo(ZelRawImage* target, int32_t x, int32_t y, uint32_t mode, intptr_t extra) override {
        if (IsReady()) return Core::BltTo(target, x, y, mode, extra);
        StreamImageLoad::DrawOutline(target, x, y, x + m_placeholderWidth - 1, y + m_placeholderHeight - 1);
        return 0;
    }
    int32_t BltTo(ZelRawImage* target, int32_t dx, int32_t dy, int32_t width, int32_t height, int32_t sx,
                  int32_t sy, uint32_t mode, intptr_t extra) override {
        if (IsReady()) return Core::BltTo(target, dx, dy, width, height, sx, sy, mode, extra);
        StreamImageLoad::DrawOutline(target, dx, dy, dx + width - 1, dy + height - 1);
        return 0;
    }

    int32_t OnStreamEvent(int32_t code, intptr_t value, int32_t) override { return m_load.OnStreamEvent(code, value); }
    int32_t OnStreamOpen(ResourceStream* stream, int32_t, int32_t) override { return m_load.Open(stream); }

    // Stops a load and aborts its stream; a ready image stays ready.
    void CancelLoad() { m_load.Cancel(true); }
    // Stops a load fed from a stream its owner reads on, leaving the stream.
    void LetStreamGo() { m_load.Cancel(false); }
    bool IsReady() const { return m_load.IsReady(); }
    int32_t GetLoadState() const { return m_load.GetState(); }

protected:
    StreamFedImage(int32_t kind, int32_t headerSize) : m_load(*this, headerSize) { this->GetObjectId()->kind = kind; }
    ~StreamFedImage() override = default;

    StreamImageLoad m_load;
    int32_t m_placeholderWidth = StreamImageLoad::kPlaceholderSide;
    int32_t m_placeholderHeight = StreamImageLoad::kPlaceholderSide;
};
