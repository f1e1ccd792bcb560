#include "zelcore/ZelCanvas.h"

#include <algorithm>
#include <cstdlib>

#include "zelcore/ZelFont.h"
#include "zelcore/ZelPixelFormat.h"
#include "zelcore/ZelString.h"

ZelCanvas* ZelCanvas::Create() { return new ZelCanvas(); }

void ZelCanvas::Free() {
    SetFont(nullptr);
    ZelRawImage::Free();
}

void ZelCanvas::SetFont(ZelFont* font) { m_font.Set(font); }

ZelPoint ZelCanvas::GetTextSize(const ZelString& text) { return m_font ? m_font->GetTextSize(text) : ZelPoint(); }

int32_t ZelCanvas::DrawText(int32_t x, int32_t y, const ZelString& text) {
    if (!m_font) return -1;
    m_font->DrawText(this, x, y, text.GetBuffer(), text.GetLength());
    return 0;
}

int32_t ZelCanvas::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (!m_row0) return -1;
    uint32_t colour = ZelPixelFormat::FromRgb(GetPixelFormat(), m_lineColour, m_palette.Get());
    if (y1 == y2) return FillRect(std::min(x1, x2), y1, std::max(x1, x2), y1, colour);
    if (x1 == x2) return FillRect(x1, std::min(y1, y2), x1, std::max(y1, y2), colour);
    // Step along the longer axis; the other coordinate is the rounded exact
    // value, which is the pixel Bresenham's walk picks. Only the steps whose
    // major coordinate lies inside the clip are walked.
    int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
    bool xMajor = std::llabs(dx) >= std::llabs(dy);
    int64_t n = xMajor ? std::llabs(dx) : std::llabs(dy);
    int64_t minorSpan = xMajor ? std::llabs(dy) : std::llabs(dx);
    int64_t majorStart = xMajor ? x1 : y1, minorStart = xMajor ? y1 : x1;
    int64_t majorDir = (xMajor ? dx : dy) < 0 ? -1 : 1, minorDir = (xMajor ? dy : dx) < 0 ? -1 : 1;
    int64_t lo = xMajor ? m_clip.left : m_clip.top, hi = xMajor ? m_clip.right : m_clip.bottom;
    // Steps i with lo <= majorStart + majorDir * i <= hi.
    int64_t first = majorDir > 0 ? lo - majorStart : majorStart - hi;
    int64_t last = majorDir > 0 ? hi - majorStart : majorStart - lo;
    first = std::max<int64_t>(first, 0);
    last = std::min(last, n);
    for (int64_t i = first; i <= last; ++i) {
        int64_t major = majorStart + majorDir * i;
        // The product needs more than 64 bits for lines across the whole plane.
        int64_t minor = minorStart + minorDir * int64_t((__int128(2) * i * minorSpan + n) / (__int128(2) * n));
        int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
        if (x < m_clip.left || x > m_clip.right || y < m_clip.top || y > m_clip.bottom) continue;
        ZelPixelFormat::Write(Address(int32_t(x), int32_t(y)), m_bytesPerPixel, colour);
    }
    return 0;
}
