/*
 * Loads an animation step by step from a stream and plays it by the clock. Parse is a state
 * machine that takes header, optional palette, delays and frames in turn; it returns when data is
 * lacking, and OnStreamEvent enters it again at the state kept in m_state. The picture itself
 * holds the frames drawn so far: SeekFrame adds to it, Step decides from the time passed how far
 * to seek, and BltTo calls Step before copying the picture to the target. EndLoad lets go of the
 * stream whenever a load ends.
 */
#include "image/AnimatedImage.h"

#include <algorithm>

#include "image/ImageLimits.h"
#include "image/StreamFeed.h"
#include "image/StreamImageLoad.h"
#include "net/ResourceStream.h"
#include "zelcore/ZelOSUtil.h"
#include "zelcore/ZelPixelFormat.h"

namespace {
constexpr int32_t kPaletteBytes = ZelPalette::kMaxEntries * 4;
}  // namespace

AnimatedImage* AnimatedImage::Create() { return new AnimatedImage(); }

void AnimatedImage::Free() {
    // Must come before m_frames is cleared: it goes through the frames to make them let go of the
    // stream.
    CancelLoad();
    m_frames.clear();
    m_delays.clear();
    m_paletteDecoder.Reset();
    m_colours.Reset();
    ZelRawImage::Free();
}

int32_t AnimatedImage::Reset(int32_t width, int32_t height, int32_t bitsPerPixel) {
    // A load would go on into frames that are gone.
    if (m_stream) {
        LetFramesGo();
        EndLoad(true);
    }
    return Clear(width, height, bitsPerPixel);
}

// Leaves m_state and m_stream alone, because TakeHeader calls it in the middle of a load.
int32_t AnimatedImage::Clear(int32_t width, int32_t height, int32_t bitsPerPixel) {
    m_frames.clear();
    m_delays.clear();
    m_loading = nullptr;
    m_paletteDecoder.Reset();
    m_colours.Reset();
    SetPal(nullptr);
    m_key = 0;
    m_reserved = 0;
    m_started = false;
    m_current = -1;
    m_forced = -1;
    m_total = 0;
    m_paletteFormat = 32;
    // Frames are drawn as 16-bit pixels into any picture but an 8-bit one.
    return ZelRawImage::Reset(width, height, bitsPerPixel == 8 ? 8 : 16);
}

int32_t AnimatedImage::LoadFmStream(ZelStream* stream) {
    if (m_state != kIdle) return -1;
    StreamFeed feed(stream);
    if (OnStreamOpen(&feed, 0, 0) == 1) return 0;
    // Also ends a load that is still waiting for data, so m_stream does not go on pointing at the
    // local feed.
    Reset(0, 0, 16);
    return -1;
}

int32_t AnimatedImage::OnStreamOpen(ResourceStream* stream, int32_t, int32_t) {
    if (m_state != kIdle || !stream) return -1;
    m_stream = stream;
    m_state = kHeader;
    if (m_stream->RequestData(kHeaderSize, 0) != STREAM_DATA) return 0;
    return Parse(0);
}

int32_t AnimatedImage::OnStreamEvent(int32_t code, intptr_t value, int32_t extra) {
    switch (code) {
    case STREAM_DATA:
        return Parse(int32_t(value));
    case STREAM_COMPLETE:
        EndLoad(false);
        for (auto& frame : m_frames)
            if (frame) frame->OnStreamEvent(code, value, extra);
        Play();
        return 0;
    case STREAM_ERROR:
    case STREAM_FAILED:
        if (m_loading) m_loading->OnStreamEvent(code, value, extra);
        EndLoad(false);
        Play();
        return 0;
    default:
        return 0;
    }
}

void AnimatedImage::EndLoad(bool abort) {
    if (m_state != kStopped) m_state = kIdle;
    ResourceStream* stream = m_stream;
    // The fields are cleared before Abort, so a call back into this image from there would find
    // the load already over.
    m_stream = nullptr;
    m_loading = nullptr;
    m_paletteDecoder.Reset();
    if (abort && stream) stream->Abort();
}

bool AnimatedImage::TakeHeader() {
    int32_t h[7];
    if (!StreamImageLoad::ReadWords(m_stream, h, 7)) return false;
    const int32_t width = h[0], height = h[1], format = h[2], count = h[4];
    // Checked before Clear, so a refused header leaves the former frames and picture in place.
    if (!ImageLimits::SidesFit(width, height) || count < 0 || count > ImageLimits::kMaxFrames) return false;
    if (Clear(width, height, format) != 0) return false;
    m_reserved = h[3];
    m_key = uint32_t(h[5]);
    FillRect(0, 0, m_width - 1, m_height - 1, m_key);
    m_frames.resize(size_t(count));
    if (h[6] == 0) return true;
    // Parse takes a non-null m_colours as the sign that a palette follows.
    m_colours = ZelRef<ZelPalette>::Adopt(ZelPalette::Create());
    m_colours->Realloc(ZelPalette::kMaxEntries);
    return true;
}

bool AnimatedImage::RequestDelays() {
    m_state = kDelays;
    return m_stream->RequestData(int32_t(m_frames.size() * 4), 0) == STREAM_DATA;
}

void AnimatedImage::TakeDelays() {
    std::vector<int32_t> delays(m_frames.size());
    StreamImageLoad::ReadWords(m_stream, delays.data(), int32_t(delays.size()));
    m_total = 0;
    for (int32_t& d : delays) {
        // A delay of -5 becomes 0, which holds the animation on that frame.
        d = std::clamp(d, 0, ImageLimits::kMaxDelay);
        m_total += d;
    }
    m_delays = std::move(delays);
    m_framesLoaded = 0;
    m_state = kNextFrame;
}

bool AnimatedImage::FrameDone() {
    ++m_framesLoaded;
    if (m_framesLoaded < GetFrameCount()) {
        m_state = kNextFrame;
        return false;
    }
    EndLoad(false);
    Play();
    return true;
}

void AnimatedImage::Play() {
    // Frames that came before a stream ended early animate too.
    if (m_delays.empty() || m_current >= 0) return;
    SeekFrame(0, true);
    // A drawing during the load may have set m_started; clearing it keeps the loading time out of
    // frame 0's delay.
    m_started = false;
}

int32_t AnimatedImage::Parse(int32_t cookie) {
    for (;;) {
        switch (m_state) {
        case kHeader:
            if (!TakeHeader()) {
                EndLoad(true);
                return 0;
            }
            if (!m_colours) {
                if (!RequestDelays()) return 0;
                break;
            }
            m_paletteDecoder = ZelRef<ChunkDecoder>::Adopt(ChunkDecoder::Create());
            m_state = kPalette;
            if (m_paletteDecoder->Start(m_stream, m_colours->GetEntries(), kPaletteBytes) != 0) return 0;
            cookie = -1;  // done: the decoder is not stepped again
            [[fallthrough]];
        case kPalette:
            if (cookie >= 0 && m_paletteDecoder->Step(cookie) != 0) return 0;
            if (m_paletteDecoder->IsFailed()) {
                EndLoad(true);
                return 0;
            }
            m_paletteDecoder.Reset();
            if (m_bitsPerPixel == 8) {
                // Two palettes are needed: MatchPalette rewrites this one when the target format
                // changes and works from m_colours, which stays as read, so repeated conversion
                // loses nothing.
                auto converted = ZelRef<ZelPalette>::Adopt(ZelPalette::Create());
                converted->Realloc(ZelPalette::kMaxEntries);
                std::copy_n(m_colours->GetEntries(), ZelPalette::kMaxEntries, converted->GetEntries());
                SetPal(converted.Get());
            } else {
                m_colours.Reset();  // a palette means nothing to a 16-bit animation
            }
            if (!RequestDelays()) return 0;
            break;
        case kDelays:
            TakeDelays();
            if (m_frames.empty()) {
                EndLoad(false);
                return 1;
            }
            break;
        case kNextFrame: {
            if (m_framesLoaded >= GetFrameCount()) return 0;
            auto frame = ZelRef<AsyncRLEImage>::Adopt(AsyncRLEImage::Create());
            m_frames[size_t(m_framesLoaded)] = frame;
            m_loading = frame.Get();
            // Set before the frame is opened, since a frame that must wait gets its data through
            // the kFrame case.
            m_state = kFrame;
            int32_t r = m_loading->OnStreamOpen(m_stream, 0, 0);
            if (r == 0) return 0;
            if (r < 0) {  // the frame aborted the stream
                EndLoad(false);
                Play();
                return 0;
            }
            if (FrameDone()) return 1;
            break;
        }
        case kFrame: {
            if (!m_loading) return 0;
            int32_t r = m_loading->OnStreamEvent(STREAM_DATA, cookie, 0);
            if (r == 0) return 0;
            if (r < 0) {
                EndLoad(false);
                Play();
                return 0;
            }
            if (FrameDone()) return 1;
            break;
        }
        default:
            return 0;
        }
    }
}

// Frames are drawn over each other, so going forward draws only those in between, while going back
// starts from the background. From frame 3, a seek to 5 draws 4 and 5; a seek to 1 fills the
// picture with the key colour and draws 0 and 1. A frame that is null is passed over.
int32_t AnimatedImage::SeekFrame(int32_t frame, bool full) {
    if (m_frames.empty()) return -1;
    const int32_t count = GetFrameCount();
    const bool paletted = m_bitsPerPixel == 8;
    // An earlier seek left 128 here; the fill and the frames are drawn with 16 in its place.
    if (!paletted) m_bitsPerPixel = 16;
    // The second modulo brings negative numbers into range: with 5 frames, -1 gives 4 and 7 gives
    // 2.
    frame = (frame % count + count) % count;
    if (frame < m_current || full || m_current < 0) {
        FillRect(0, 0, m_width - 1, m_height - 1, m_key);
        if (m_frames[0]) m_frames[0]->BltTo(this, 0, 0, kBltCopy, 0);
        m_current = 0;
    }
    while (m_current < frame) {
        ++m_current;
        if (m_frames[size_t(m_current)]) m_frames[size_t(m_current)]->BltTo(this, 0, 0, kBltCopy, 0);
    }
    if (!paletted) m_bitsPerPixel = 128;
    return 0;
}

void AnimatedImage::MatchPalette(ZelRawImage* target) {
    if (!m_colours || !GetPal() || !target) return;
    const int32_t format = ZelPixelFormat::Canonical(target->GetPixelFormat());
    // An 8-bit target takes the indices themselves.
    if (format == 8 || format == m_paletteFormat) return;
    const uint32_t* rgb = m_colours->GetEntries();
    uint32_t* entries = GetPal()->GetEntries();
    for (int32_t i = 0; i < ZelPalette::kMaxEntries; ++i) entries[i] = ZelPixelFormat::FromRgb(format, rgb[i], nullptr);
    m_paletteFormat = format;
}

void AnimatedImage::Step(uint32_t now) {
    // Timing runs only on a whole animation with a frame shown.
    if ((m_state != kIdle && m_state != kStopped) || m_delays.empty() || m_current < 0 || m_total <= 0) return;
    // Past this point the current delay is above 0, so each pass of the loop below takes time off
    // elapsed and the loop must end.
    if (m_delays[size_t(m_current)] == 0) return;
    // Unsigned: the clock's wrap does not stop the animation.
    int64_t elapsed = uint32_t(now - m_start);
    if (elapsed > m_total) {
        // Whole rounds are dropped at once, as they end on the same frame. With delays of 100, 200
        // and 300 and 1450 ms passed on frame 0, 1200 goes, 250 is left, and the loop moves to
        // frame 1 with 150 of its 200 ms used.
        const int64_t cycles = elapsed - elapsed % m_total;
        m_start += uint32_t(cycles);
        elapsed -= cycles;
    }
    // A frame stays while elapsed equals its delay. m_start moves by the delay, not to now, so the
    // time already spent in the next frame counts.
    while (m_delays[size_t(m_current)] < elapsed) {
        const int32_t d = m_delays[size_t(m_current)];
        elapsed -= d;
        m_start += uint32_t(d);
        // With more than one frame, the step after the last wraps to 0, which lies before the
        // current one and so starts from the background.
        SeekFrame(m_current + 1, false);
        if (m_delays[size_t(m_current)] == 0) break;
    }
}

int32_t AnimatedImage::BltTo(ZelRawImage* target, int32_t dx, int32_t dy, int32_t width, int32_t height,
                             int32_t sx, int32_t sy, uint32_t mode, intptr_t extra) {
    MatchPalette(target);
    if (m_forced >= 0) {
        SeekFrame(m_forced, true);
        if (m_current == m_forced) m_forced = -1;
    }
    const uint32_t now = ZelOSUtil::GetTimer();
    if (!m_started) {
        m_started = true;
        m_start = now;
    }
    if (m_frames.empty() || m_delays.empty()) return 0;
    Step(now);
    if (mode == kBltCopy && m_bitsPerPixel == 8) {
        mode = kBltKey;
        extra = intptr_t(m_key);
    }
    return ZelRawImage::BltTo(target, dx, dy, width, height, sx, sy, mode, extra);
}

int32_t AnimatedImage::Command(int32_t code, int32_t value, intptr_t) {
    if (code != kCommandForceFrame && code != kCommandSeekFrame) return 0;
    SeekFrame(value, false);
    if (code == kCommandForceFrame) m_forced = m_frames.empty() ? -1 : m_current;
    m_started = false;
    return 0;
}

void AnimatedImage::CancelLoad() {
    // EndLoad keeps kStopped and OnStreamOpen accepts only kIdle, so streams are refused from here
    // on. With no load running the state stays kIdle and a later stream is still taken.
    if (m_state != kIdle) m_state = kStopped;
    LetFramesGo();
    EndLoad(true);
}

void AnimatedImage::LetFramesGo() {
    // The frames read the stream this image holds: they only let it go.
    for (auto& frame : m_frames)
        if (frame) frame->LetStreamGo();
}
