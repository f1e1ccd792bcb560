/*
 * Sizes, aligns and paints one cell of a table. Reflow hands the cell's layout to its content
 * rows, then grows the cell to fit them without ever shrinking it. The row, and the table for row
 * spans, may raise the height afterwards and call AlignContent again. Flags in m_derivedBits tell
 * Paint which colours were set and whether the cell is a placeholder, which draws nothing.
 */
#include "view/TableCell.h"

#include <algorithm>

#include "view/BackgroundImage.h"
#include "view/Geometry.h"
#include "view/TableBox.h"
#include "view/TableRow.h"
#include "zelcore/ZelCanvas.h"

TableCell::TableCell(VekKIVEngine* engine, bool placeholder) : ScrollBox(engine) {
    if (placeholder) m_derivedBits |= kPlaceholderBit;
}

TableCell* TableCell::Create(VekKIVEngine* engine, bool placeholder) { return new TableCell(engine, placeholder); }

TableRow* TableCell::GetRow() const { return dynamic_cast<TableRow*>(m_parent.Get()); }

// The lower bound matters to the table's Reflow, which computes span - 1 unsigned: a rowspan of 0
// becomes 1, and 1000 becomes 256.
void TableCell::SetRowSpan(int32_t rows) { m_rowSpan = int16_t(std::clamp(rows, 1, kMaxRowSpan)); }

void TableCell::SetColSpan(int32_t columns) { m_colSpan = int16_t(std::clamp(columns, 1, TableBox::kMaxColumns)); }

void TableCell::SetBackgroundColor(uint32_t rgb) {
    m_background = rgb;
    // The flag, not the value, marks the colour as set, so a colour of 0 is still painted.
    m_derivedBits |= kBackgroundBit;
}

void TableCell::SetBorderColor(uint32_t rgb) {
    m_border = rgb;
    m_derivedBits |= kBorderBit;
}

void TableCell::Reflow() {
    for (VekUCNode* node = m_firstChild; node; node = node->GetNext()) {
        ScrollBox* row = dynamic_cast<ScrollBox*>(node);
        if (!row) continue;
        VekKIVLayout layout = Layout();
        // An open horizontal alignment falls back to the content row's own; the vertical one comes
        // from the cell either way.
        if (layout.hAlign == kAlignUnset) {
            VekKIVLayout own;
            row->GetLayout(&own);
            layout.hAlign = own.hAlign;
        }
        row->SetLayout(layout);
        row->Reflow();
    }
    ZelPoint content;
    GetContentSize(&content);
    int64_t width = std::max<int64_t>(m_size.x, int64_t(content.x) + Margins().left + Margins().right);
    int64_t height = std::max<int64_t>(m_size.y, int64_t(content.y) + Margins().top + Margins().bottom);
    SetSize(ZelPoint(SatInt32(width), SatInt32(height)));
    AlignContent();
    UpdateScrollBars();
}

void TableCell::AlignContent() {
    if (!m_firstChild) return;
    ZelPoint content, client;
    GetContentSize(&content);
    GetClientSize(&client);
    int64_t free = int64_t(client.y) - content.y;
    int64_t dy = 0;
    // With a client height of 100 and content of 40, 1 moves the content down by 60 and 2 by 30.
    // The offset replaces the old y, so repeated calls do not add up.
    const int32_t vAlign = Layout().vAlign;
    if (vAlign == 1) dy = free;
    else if (vAlign == 2) dy = free / 2;
    m_firstChild->SetPos(ZelPoint(m_firstChild->GetPos().x, SatInt32(dy)));
}

void TableCell::Paint() {
    ZelCanvas* canvas = GetCanvas();
    if (IsPlaceholder() || !canvas || m_size.x <= 0 || m_size.y <= 0) return;
    ZelPoint origin = BaseOrigin();
    ZelRect r = RectAt(origin, m_size);
    if (Bit(kBackgroundBit)) canvas->FillRect(r.left, r.top, r.right, r.bottom, canvas->GetRealColor(m_background));
    if (Bit(kBorderBit)) {
        canvas->SetLineColor(m_border);
        canvas->DrawLine(r.left, r.top, r.right, r.top);
        canvas->DrawLine(r.right, r.top, r.right, r.bottom);
        canvas->DrawLine(r.left, r.bottom, r.right, r.bottom);
        canvas->DrawLine(r.left, r.top, r.left, r.bottom);
    }
    if (BackgroundImage* image = SideImage()) image->Draw(canvas, origin, m_size);
}

ZelString TableCell::GetDumpText() const {
    if (IsPlaceholder()) return ZelString(u"placeholder");
    if (m_colSpan == 1 && m_rowSpan == 1) return ZelString();
    return ZelString(u"span ") + ZelString(m_colSpan, 1) + ZelString(u"x") + ZelString(m_rowSpan, 1);
}
