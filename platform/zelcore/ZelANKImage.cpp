/*
 * Loads an animation and plays it by drawing its frames into the object's own raw pixels. Loading
 * checks the header, turns the delays into running end times, reads the frames and shows frame 0.
 * BltTo then asks the clock which frame is due, brings the pixels up to it and copies them out, so
 * playing needs no timer of its own.
 */
#include "zelcore/ZelANKImage.h"

#include <algorithm>

#include "zelcore/ZelDataDecoder.h"
#include "zelcore/ZelOSUtil.h"
#include "zelcore/ZelPalette.h"
#include "zelcore/ZelStream.h"

namespace {

constexpr int32_t kPaletteEntries = 256;

bool ReadWord(ZelStream* stream, int32_t& out) {
    uint8_t b[4];
    if (stream->Read(b, 4, 1) != 1) return false;
    out = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

// Whether the run-length stream at the position fits the animation: no
// side beyond the animation's, and no more data than the worst coding of its
// pixels (an op and a padded pixel each, an op a row, the end op) needs. The
// position is left where it was.
bool FrameFits(ZelStream* stream, int32_t width, int32_t height) {
    const int32_t at = stream->Tell();
    int32_t w = 0, h = 0, format = 0, reserved = 0, size = 0;
    bool ok = ReadWord(stream, w) && ReadWord(stream, h) && ReadWord(stream, format) && ReadWord(stream, reserved) &&
              ReadWord(stream, size);
    // The frame's own loader reads these words again, so the position goes back even after a
    // failed read.
    stream->Seek(at, ZelStream::kSeekSet);
    // Worked out in 64 bits; a 2 x 3 frame may claim at most (2 * 8 + 4) * 3 + 4 = 64 bytes of
    // data.
    return ok && w >= 0 && h >= 0 && w <= width && h <= height && size >= 0 &&
           int64_t(size) <= (int64_t(w) * 8 + 4) * h + 4;
}

}  // namespace

ZelANKImage* ZelANKImage::Create() { return new ZelANKImage(); }

// Leaves the pixels alone; callers pair it with Reset or the raw image's Free.
void ZelANKImage::Clear() {
    m_frames.clear();
    m_ends.clear();
    m_key = 0;
    m_started = false;
    m_current = -1;
}

void ZelANKImage::Free() {
    Clear();
    ZelRawImage::Free();
}

int32_t ZelANKImage::LoadFmStream(ZelStream* stream) {
    Clear();
    Reset(0, 0, 0);
    if (!stream) return -1;
    int32_t width = 0, height = 0, format = 0, reserved = 0, count = 0, key = 0, paletteFlag = 0;
    if (!ReadWord(stream, width) || !ReadWord(stream, height) || !ReadWord(stream, format) ||
        !ReadWord(stream, reserved) || !ReadWord(stream, count) || !ReadWord(stream, key) ||
        !ReadWord(stream, paletteFlag) || count < 0 || count > kMaxFrames || width <= 0 || height <= 0 ||
        width > kMaxSide || height > kMaxSide || int64_t(width) * height > kMaxPixels)
        return -1;
    const bool paletted = paletteFlag != 0 && format == 8;
    ZelRef<ZelPalette> palette;
    // The payload is read whenever the flag is set, even if the format does not use it, because
    // the delays follow it in the stream.
    if (paletteFlag != 0) {
        palette = ZelRef<ZelPalette>::Adopt(ZelPalette::Create());
        palette->Realloc(kPaletteEntries);
        if (ZelDataDecoder::DecodeDataFromStream(stream, palette->GetEntries(), kPaletteEntries * 4) < 0) return -1;
    }
    if (Reset(width, height, paletted ? 8 : 16) != 0) return -1;
    if (paletted) SetPal(palette.Get());
    int64_t end = 0;
    for (int32_t i = 0; i < count; ++i) {
        int32_t delay;
        if (!ReadWord(stream, delay)) {
            Free();
            return -1;
        }
        // Delays 100, 50 and 200 become ends 100, 150 and 350; a negative delay counts as 0.
        end += std::clamp(delay, 0, kMaxDelay);
        m_ends.push_back(end);
    }
    for (int32_t i = 0; i < count; ++i) {
        auto frame = ZelRef<ZelRLEImage>::Adopt(ZelRLEImage::Create());
        if (!FrameFits(stream, width, height) || frame->LoadFmStream(stream) != 0) {
            Free();
            return -1;
        }
        m_frames.push_back(frame);
    }
    m_key = uint32_t(key);
    // With no frames ShowFrame returns at once, so this fill gives the picture its background.
    FillRect(0, 0, m_width - 1, m_height - 1, m_key);
    ShowFrame(0);
    return 0;
}

void ZelANKImage::ShowFrame(int32_t n) {
    if (m_frames.empty()) return;
    n = std::clamp(n, 0, GetFrameCount() - 1);
    // Frames are laid over one another, so going back means starting over: from 3 to 1 repaints
    // the background and draws 0 and 1, while from 3 to 5 draws just 4 and 5.
    if (n < m_current || m_current < 0) {
        FillRect(0, 0, m_width - 1, m_height - 1, m_key);
        m_current = -1;
    }
    while (m_current < n) m_frames[size_t(++m_current)]->BltTo(this, 0, 0, kBltCopy, 0);
}

void ZelANKImage::Advance() {
    const int64_t total = m_ends.empty() ? 0 : m_ends.back();
    // Frame 0 stays when no frame has a delay; the remainder below also needs a total above 0.
    if (total <= 0) return;
    const uint32_t now = ZelOSUtil::GetTimer();
    if (!m_started) {
        m_started = true;
        m_start = now;
    }
    // Unsigned: the clock's wrap does not stop the animation.
    const int64_t at = int64_t(uint32_t(now - m_start)) % total;
    // The first end above the time is due: with ends 100, 150 and 350, time 100 gives frame 1. The
    // time is below the last end, so one is found.
    ShowFrame(int32_t(std::upper_bound(m_ends.begin(), m_ends.end(), at) - m_ends.begin()));
}

int32_t ZelANKImage::BltTo(ZelRawImage* target, int32_t dx, int32_t dy, int32_t width, int32_t height, int32_t sx,
                           int32_t sy, uint32_t mode, intptr_t extra) {
    Advance();
    return ZelRawImage::BltTo(target, dx, dy, width, height, sx, sy, mode, extra);
}
