/*
 * Paints skin parts onto a canvas. A 3x3 item is split into three column widths and three row
 * heights, and its cells go through DrawCell, which first tries to scale and falls back to tiling
 * inside the clip. A plain image is copied straight.
 */
#include "vekstdui/kivDraw.h"

#include <algorithm>

#include "vekstdui/VekKIV3x3Item.h"
#include "zelcore/ZelCanvas.h"

namespace {
// Stretches a cell over a rectangle. Images that cannot scale (skins made
// of small animated cells) are tiled instead.
void DrawCell(ZelCanvas* canvas, ZelImage* cell, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!cell || w <= 0 || h <= 0) return;
    int32_t cw = cell->GetWidth();
    int32_t ch = cell->GetHeight();
    if (cw <= 0 || ch <= 0) return;
    if (cell->SBltTo(canvas, x, y, w, h, 0, 0, cw, ch, 0) == 0) return;
    ZelRect clip;
    canvas->GetClip(&clip);
    // Starts at the last tile edge at or before the clip, counted from y, so the pattern does not
    // shift with the clip: y 10, tile height 8 and clip top 30 give 30 - 20 % 8 = 26. With the
    // clip above y, max keeps y.
    int32_t y0 = std::max(y, clip.top - (clip.top - y) % ch);
    int32_t x0 = std::max(x, clip.left - (clip.left - x) % cw);
    for (int32_t ty = y0; ty < y + h && ty <= clip.bottom; ty += ch) {
        for (int32_t tx = x0; tx < x + w && tx <= clip.right; tx += cw) {
            cell->BltTo(canvas, tx, ty, std::min(cw, x + w - tx), std::min(ch, y + h - ty), 0, 0, ZelImage::kBltCopy, 0);
        }
    }
}
}  // namespace

void kivDraw3x3(ZelCanvas* canvas, const VekKIV3x3Item* item, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!canvas || !item || w <= 0 || h <= 0) return;
    bool topRowOnly = true;
    for (int32_t i = 3; i < VekKIV3x3Item::kCells; ++i) topRowOnly = topRowOnly && !item->GetCell(i);
    int32_t left = std::min(item->GetLeft(), w);
    // The left border is served first: for w 10 and borders of 6 the right gets 4 and the middle
    // 0, which DrawCell skips.
    int32_t right = std::min(item->GetRight(), w - left);
    int32_t top = topRowOnly ? h : std::min(item->GetTop(), h);
    int32_t bottom = topRowOnly ? 0 : std::min(item->GetBottom(), h - top);
    const int32_t xs[3] = {x, x + left, x + w - right};
    const int32_t ws[3] = {left, w - left - right, right};
    const int32_t ys[3] = {y, y + top, y + h - bottom};
    const int32_t hs[3] = {top, h - top - bottom, bottom};
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t col = 0; col < 3; ++col) DrawCell(canvas, item->GetCell(row * 3 + col), xs[col], ys[row], ws[col], hs[row]);
    }
}

void kivDrawImage(ZelCanvas* canvas, ZelImage* image, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!canvas || !image || w <= 0 || h <= 0) return;
    image->BltTo(canvas, x, y, w, h, 0, 0, ZelImage::kBltCopy, 0);
}
