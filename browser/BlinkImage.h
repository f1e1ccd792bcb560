#pragma once
#include <cstdint>
#include <vector>

#include "zelcore/ZelImage.h"
#include "zelcore/ZelRef.h"

// An image that shows its frames in turn, one step each time it is drawn
// more than a second after the last step: the blinking focus frame's cells.
class BlinkImage final : public ZelImage {
public:
    static constexpr uint32_t kStepMs = 1000;

    static BlinkImage* Create() { return new BlinkImage(); }

    void Free() override;
    int32_t SaveToStream(ZelStream*) override { return -1; }
    int32_t LoadFmStream(ZelStream*) override { return -1; }
    using ZelImage::BltTo;
    // -1 without frames; else the current frame drawn with these arguments.
    int32_t BltTo(ZelRawImage* target, int32_t dx, int32_t dy, int32_t width, int32_t height, int32_t sx,
                  int32_t sy, uint32_t mode, intptr_t extra) override;

    // Holds image (null is ignored) and takes its size.
    void AddFrame(ZelImage* image);
    int32_t GetFrameCount() const { return int32_t(m_frames.size()); }

private:
    BlinkImage();
    ~BlinkImage() override = default;

    std::vector<ZelRef<ZelImage>> m_frames;
    uint32_t m_stepTime;
    size_t m_index = 0;
};
