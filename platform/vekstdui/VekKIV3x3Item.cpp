/*
 * Keeps the nine cell images of a skin item and derives the four border sizes from them on each
 * call, so a changed cell shows at once.
 */
#include "vekstdui/VekKIV3x3Item.h"

#include <initializer_list>

#include "zelcore/ZelImage.h"

void VekKIV3x3Item::Free() {
    for (ZelRef<ZelImage>& cell : m_cells) cell.Reset();
}

void VekKIV3x3Item::SetCell(int32_t i, ZelImage* image) {
    if (i >= 0 && i < kCells) m_cells[i].Set(image);
}

int32_t VekKIV3x3Item::FirstWidth(int32_t a, int32_t b, int32_t c) const {
    for (int32_t i : {a, b, c}) {
        // With cell 0 empty and cell 3 an image 12 wide, GetLeft gives 12; a border with no image
        // at all is 0.
        if (m_cells[i]) return m_cells[i]->GetWidth();
    }
    return 0;
}

int32_t VekKIV3x3Item::FirstHeight(int32_t a, int32_t b, int32_t c) const {
    for (int32_t i : {a, b, c}) {
        if (m_cells[i]) return m_cells[i]->GetHeight();
    }
    return 0;
}

int32_t VekKIV3x3Item::GetLeft() const { return FirstWidth(0, 3, 6); }
int32_t VekKIV3x3Item::GetTop() const { return FirstHeight(0, 1, 2); }
int32_t VekKIV3x3Item::GetRight() const { return FirstWidth(2, 5, 8); }
int32_t VekKIV3x3Item::GetBottom() const { return FirstHeight(6, 7, 8); }

bool VekKIV3x3Item::IsEmpty() const {
    for (const ZelRef<ZelImage>& cell : m_cells) {
        if (cell) return false;
    }
    return true;
}
