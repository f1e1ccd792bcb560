/*
 * Paints a block as squares with a border drawn over them, and logs its opening and closing. A
 * rect's right and bottom lie just outside it, while FillRect includes its last pixel, hence the
 * "- 1" terms.
 */
#include "host/HostBlockPainter.h"

#include <algorithm>

#include "zelcore/ZelCanvas.h"

int32_t HostBlockPainter::Open(uint32_t block, int32_t width, int32_t height) {
    m_log << "block " << block << " open " << width << "x" << height << std::endl;
    return 0;
}

int32_t HostBlockPainter::Paint(uint32_t, const ZelRect& rect) {
    if (!m_canvas || rect.right <= rect.left || rect.bottom <= rect.top) return 0;
    const uint32_t border = m_canvas->GetRealColor(kBorder);
    const uint32_t squares[2] = {m_canvas->GetRealColor(kBlue), m_canvas->GetRealColor(kYellow)};
    // Squares count from the rect's own corner, so the pattern moves with the block. A width of 10
    // gives columns of 4, 4 and 2, the last cut by std::min.
    for (int32_t y = rect.top; y < rect.bottom; y += 4)
        for (int32_t x = rect.left; x < rect.right; x += 4)
            m_canvas->FillRect(x, y, std::min(x + 3, rect.right - 1), std::min(y + 3, rect.bottom - 1),
                               squares[((x - rect.left) / 4 + (y - rect.top) / 4) % 2]);
    const int32_t r = rect.right - 1, b = rect.bottom - 1;
    m_canvas->FillRect(rect.left, rect.top, r, rect.top, border);
    m_canvas->FillRect(rect.left, b, r, b, border);
    m_canvas->FillRect(rect.left, rect.top, rect.left, b, border);
    m_canvas->FillRect(r, rect.top, r, b, border);
    return 0;
}

int32_t HostBlockPainter::Close(uint32_t block) {
    m_log << "block " << block << " close" << std::endl;
    return 0;
}
