#pragma once
#include <cstdint>
#include <vector>

#include "zelcore/ZelRLEImage.h"
#include "zelcore/ZelRawImage.h"
#include "zelcore/ZelRef.h"

// An animated picture: run-length frames drawn in turn over a background of
// the key colour, each shown for its delay in milliseconds, round and round.
// Drawing it (either BltTo) moves it on by the time passed on
// ZelOSUtil::GetTimer; its first drawing starts frame 0.
//
// Stream form, 32-bit little-endian: width, height, format, a reserved value,
// the frame count n, the key colour (a pixel value of the format), a palette
// flag; when the flag is set a chunked payload of 256 entries 0x00RRGGBB;
// then n delays and n run-length image streams. The picture is 8-bit with a
// palette, else 16-bit whatever the format says. Sides above kMaxSide,
// pictures above kMaxPixels and frames larger than the picture are refused.
class ZelANKImage : public ZelRawImage {
public:
    static constexpr int32_t kMaxFrames = 1024;
    static constexpr int32_t kMaxDelay = 600000;  // longer delays are cut to this
    static constexpr int32_t kMaxSide = 8192;
    static constexpr int64_t kMaxPixels = int64_t(16) << 20;

    static ZelANKImage* Create();  // count 1, empty

    void Free() override;  // drops the frames, then the raw image
    int32_t SaveToStream(ZelStream*) override { return -1; }
    // Reads the stream form; -1 (and an empty image) for a refused header, a
    // frame count above kMaxFrames, a stream that ends early or a damaged or
    // refused frame.
    int32_t LoadFmStream(ZelStream* stream) override;
    using ZelRawImage::BltTo;
    int32_t BltTo(ZelRawImage* target, int32_t dx, int32_t dy, int32_t width, int32_t height, int32_t sx,
                  int32_t sy, uint32_t mode, intptr_t extra) override;

    int32_t GetFrameCount() const { return int32_t(m_frames.size()); }
    int32_t GetCurrentFrame() const { return m_current; }

private:
    ZelANKImage() = default;
    ~ZelANKImage() override = default;

    void Clear();
    // Draws the frames up to n into the picture, from the background when n
    // lies before the frame shown.
    void ShowFrame(int32_t n);
    void Advance();

    std::vector<ZelRef<ZelRLEImage>> m_frames;
    std::vector<int64_t> m_ends;  // where each frame's time ends in the cycle
    uint32_t m_key = 0;
    bool m_started = false;
    uint32_t m_start = 0;
    int32_t m_current = -1;
};
