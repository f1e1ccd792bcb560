#pragma once
#include <cstdint>
#include <vector>

#include "image/AsyncRLEImage.h"
#include "net/ChunkDecoder.h"
#include "net/StreamListener.h"
#include "zelcore/ZelPalette.h"
#include "zelcore/ZelRawImage.h"
#include "zelcore/ZelRef.h"

// An animation: run-length frames drawn over each other on a background of
// the key colour, each shown for its delay, round and round. It is loaded
// whole from a core stream or fills itself from a resource stream; drawing
// it with either BltTo moves it on by the time passed on
// ZelOSUtil::GetTimer (the first drawing starts the clock).
//
// Stream form, 32-bit little-endian: width, height, format, a reserved
// value, the frame count n, the key colour, a palette flag; with the flag a
// chunked payload of 256 entries 0x00RRGGBB; then n delays in milliseconds
// and n run-length image streams. Format 8 with a palette makes an 8-bit
// animation drawn over its key colour; any other is 16-bit. Sides of 1 to
// 8192, at most 16 megapixels and 1024 frames; delays are cut to 0 to 10
// minutes. A delay of 0 stops the animation on its frame.
class AnimatedImage : public ZelRawImage, public StreamListener {
public:
    enum LoadState : int32_t {
        kHeader = 1,
        kPalette = 2,
        kDelays = 3,
        kNextFrame = 4,
        kFrame = 5,
        kIdle = 6,
        kStopped = 8,
    };
    static constexpr int32_t kHeaderSize = 28;
    // Command codes: seek to the frame given and redraw it whole at the next
    // drawing; seek to it. Both restart the timing.
    static constexpr int32_t kCommandForceFrame = 4;
    static constexpr int32_t kCommandSeekFrame = 5;

    static AnimatedImage* Create();  // count 1, idle, frame 0

    void Free() override;
    int32_t SaveToStream(ZelStream*) override { return -1; }
    // The stream form read whole: 0, or -1 and an empty image.
    int32_t LoadFmStream(ZelStream* stream) override;
    // Drops frames, delays and pixels and sets the size; 16-bit unless the
    // format is 8. No frame is current afterwards. A load under way stops
    // (its stream aborted).
    int32_t Reset(int32_t width, int32_t height, int32_t bitsPerPixel) override;
    using ZelRawImage::BltTo;
    // 0 without drawing while there are no frames or their delays are not
    // known; mode 0 of an 8-bit animation skips its key colour.
    int32_t BltTo(ZelRawImage* target, int32_t dx, int32_t dy, int32_t width, int32_t height, int32_t sx,
                  int32_t sy, uint32_t mode, intptr_t extra) override;
    int32_t Command(int32_t code, int32_t value, intptr_t extra) override;

    // -1 while a load runs or after a cancel; else 1 when the whole animation
    // was read during the call, 0 otherwise.
    int32_t OnStreamOpen(ResourceStream* stream, int32_t, int32_t) override;
    int32_t OnStreamEvent(int32_t code, intptr_t value, int32_t extra) override;

    // Draws the frames up to frame (taken modulo the count) into the picture,
    // from the background when it lies before the current one or full is
    // set. -1 without frames.
    int32_t SeekFrame(int32_t frame, bool full);
    int32_t GetCurrentFrame() const { return m_current; }
    int32_t GetFrameCount() const { return int32_t(m_frames.size()); }
    int32_t GetLoadState() const { return m_state; }
    // Stops a load for good: later streams are refused.
    void CancelLoad();

private:
    AnimatedImage() = default;
    ~AnimatedImage() override = default;

    // Reset without touching a load.
    int32_t Clear(int32_t width, int32_t height, int32_t bitsPerPixel);
    void LetFramesGo();
    int32_t Parse(int32_t cookie);
    // Reads the header; false for one that is refused.
    bool TakeHeader();
    // Asks for the delays; true when they are there.
    bool RequestDelays();
    void TakeDelays();
    // The frame being loaded is complete: true when it was the last.
    bool FrameDone();
    // The load ends: the stream is forgotten (aborted too when asked).
    void EndLoad(bool abort);
    // The load is over: frame 0 is shown and the timing starts at the next
    // drawing.
    void Play();
    // The palette in the form of the target's pixels.
    void MatchPalette(ZelRawImage* target);
    // Moves on by the time since the current frame began.
    void Step(uint32_t now);

    std::vector<ZelRef<AsyncRLEImage>> m_frames;  // null until created
    std::vector<int32_t> m_delays;                // empty until known
    int64_t m_total = 0;
    ResourceStream* m_stream = nullptr;  // not owned
    int32_t m_state = kIdle;
    AsyncRLEImage* m_loading = nullptr;  // in m_frames
    int32_t m_framesLoaded = 0;
    ZelRef<ChunkDecoder> m_paletteDecoder;
    ZelRef<ZelPalette> m_colours;  // the palette as read, 0x00RRGGBB
    int32_t m_paletteFormat = 32;  // the format the image's palette entries are in
    uint32_t m_key = 0;
    int32_t m_reserved = 0;
    bool m_started = false;
    uint32_t m_start = 0;  // when the current frame began
    int32_t m_current = 0;
    int32_t m_forced = -1;
};
