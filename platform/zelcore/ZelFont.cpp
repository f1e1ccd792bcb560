/*
 * Lays text out as a row of glyphs, each placed at a pen that moves on by the glyph's advance.
 * Measuring sums advances, taken from a small table or from the derived class's GetGlyph; drawing
 * walks the same code points and mixes the coverage bytes into the target. Both skip control
 * characters, so the two widths agree.
 */
#include "zelcore/ZelFont.h"

#include <algorithm>
#include <iterator>

#include "zelcore/ZelPixelFormat.h"
#include "zelcore/ZelRawImage.h"
#include "zelcore/ZelString.h"
#include "zelcore/ZelUtf16.h"

namespace {

bool IsControl(uint32_t codePoint) { return codePoint < 0x20; }

}  // namespace

void ZelFont::Releasei() { delete this; }

int32_t ZelFont::SaveToStream(ZelStream*) { return -1; }

int32_t ZelFont::LoadFmStream(ZelStream*) { return -1; }

int32_t ZelFont::MeasureAdvance(uint32_t codePoint) {
    int32_t advance = IsControl(codePoint) ? 0 : GetGlyph(codePoint).advance;
    // Code points from 256 up are not stored here and go to GetGlyph each time, so its speed
    // matters for them.
    if (codePoint < kTabled) m_advances[codePoint] = advance;
    return advance;
}

void ZelFont::ForgetAdvances() { std::fill(std::begin(m_advances), std::end(m_advances), kUnmeasured); }

ZelPoint ZelFont::GetTextSize(const ZelString& text) { return GetTextSize(text.GetBuffer(), text.GetLength()); }

ZelPoint ZelFont::GetTextSize(const char16_t* text, int32_t n) {
    int64_t width = 0;
    for (int32_t i = 0; i < n;) width += GetAdvance(zelNextCodePoint(text, n, i));
    return ZelPoint(int32_t(std::min<int64_t>(width, INT32_MAX)), m_height);
}

int32_t ZelFont::GetMetrics(int32_t which) { return which == -1 ? m_height : 0; }

int32_t ZelFont::DrawText(ZelRawImage* target, int32_t x, int32_t y, const char16_t* text, int32_t n) {
    ZelRect clip;
    if (target) target->GetClip(&clip);
    // Text that cannot be seen is still walked below, because the width must be returned even
    // without a target.
    bool visible = target && target->LockData(0, 0) && !target->IsClipEmpty() && y <= clip.bottom &&
                   int64_t(y) + m_height > clip.top;
    int32_t format = target ? target->GetPixelFormat() : 0;
    int32_t bytes = ZelPixelFormat::BytesPerPixel(format);
    const ZelPalette* palette = target ? target->GetPal() : nullptr;
    uint32_t colourRgb = ZelPixelFormat::ToRgb(format, m_colour, palette);
    int64_t pen = x;
    for (int32_t i = 0; i < n;) {
        uint32_t cp = zelNextCodePoint(text, n, i);
        if (IsControl(cp)) continue;
        const Glyph& g = GetGlyph(cp);
        int64_t gx = pen + g.left, gy = int64_t(y) + g.top;
        // The pen moves before the clip test, so glyphs outside the clip still count towards the
        // width.
        pen += g.advance;
        if (!visible || gx > clip.right || gx + g.width <= clip.left) continue;
        // The clip's right and bottom edges are inclusive, hence the + 1. With clip rows 10 to 12
        // and an 8-row glyph at gy 7, r0 is 3 and r1 is 6, so glyph rows 3 to 5 are drawn.
        int64_t r0 = std::max<int64_t>(0, clip.top - gy), r1 = std::min<int64_t>(g.height, int64_t(clip.bottom) + 1 - gy);
        int64_t c0 = std::max<int64_t>(0, clip.left - gx), c1 = std::min<int64_t>(g.width, int64_t(clip.right) + 1 - gx);
        for (int64_t r = r0; r < r1; ++r) {
            uint8_t* dst = target->LockData(int32_t(gx + c0), int32_t(gy + r));
            const uint8_t* cov = g.coverage + r * g.width;
            for (int64_t c = c0; c < c1; ++c, dst += bytes) {
                uint32_t a = cov[c];
                if (a == 0 || (format == 8 && a < 128)) continue;
                uint32_t pixel = m_colour;
                if (a < 255 && format != 8) {
                    // Partial coverage mixes the colour into the pixel below.
                    uint32_t under = ZelPixelFormat::ToRgb(format, ZelPixelFormat::Read(dst, bytes), palette);
                    uint32_t mixed = 0;
                    for (int shift = 0; shift <= 16; shift += 8) {
                        uint32_t s = colourRgb >> shift & 0xFF, d = under >> shift & 0xFF;
                        // Adding 127 rounds to the nearest value: s 200 over d 100 with coverage
                        // 128 gives (25600 + 12700 + 127) / 255 = 150.
                        mixed |= ((s * a + d * (255 - a) + 127) / 255) << shift;
                    }
                    pixel = ZelPixelFormat::FromRgb(format, mixed, palette);
                }
                ZelPixelFormat::Write(dst, bytes, pixel);
            }
        }
    }
    return int32_t(std::clamp<int64_t>(pen - x, 0, INT32_MAX));
}
