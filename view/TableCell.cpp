#include "view/TableCell.h"

#include <algorithm>

#include "view/Geometry.h"
#include "view/TableBox.h"
#include "zelcore/ZelCanvas.h"

TableCell::TableCell(VekKIVEngine* engine, bool placeholder) : ScrollBox(engine), m_placeholder(placeholder) {}

TableCell* TableCell::Create(VekKIVEngine* engine, bool placeholder) { return new TableCell(engine, placeholder); }

void TableCell::Free() {
    if (m_image) m_image->Reset();
    ScrollBox::Free();
}

void TableCell::SetRowSpan(int32_t rows) { m_rowSpan = int16_t(std::clamp(rows, 1, kMaxRowSpan)); }

void TableCell::SetColSpan(int32_t columns) { m_colSpan = int16_t(std::clamp(columns, 1, TableBox::kMaxColumns)); }

ZelImage* TableCell::GetBackgroundImage() {
    if (!m_image) m_image = std::make_unique<BackgroundImage>();
    return m_image->Get(GetEngine());
}

void TableCell::SetBackgroundColor(uint32_t rgb) {
    m_background = rgb;
    m_hasBackground = true;
}

void TableCell::SetBorderColor(uint32_t rgb) {
    m_border = rgb;
    m_hasBorder = true;
}

void TableCell::Reflow() {
    for (VekUCNode* node = m_firstChild; node; node = node->GetNext()) {
        ScrollBox* row = dynamic_cast<ScrollBox*>(node);
        if (!row) continue;
        VekKIVLayout layout = m_layout;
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
    if (m_layout.vAlign == 1) dy = free;
    else if (m_layout.vAlign == 2) dy = free / 2;
    m_firstChild->SetPos(ZelPoint(m_firstChild->GetPos().x, SatInt32(dy)));
}

void TableCell::Paint() {
    ZelCanvas* canvas = GetCanvas();
    if (m_placeholder || !canvas || m_size.x <= 0 || m_size.y <= 0) return;
    ZelPoint origin = BaseOrigin();
    ZelRect r = RectAt(origin, m_size);
    if (m_hasBackground) canvas->FillRect(r.left, r.top, r.right, r.bottom, canvas->GetRealColor(m_background));
    if (m_hasBorder) {
        canvas->SetLineColor(m_border);
        canvas->DrawLine(r.left, r.top, r.right, r.top);
        canvas->DrawLine(r.right, r.top, r.right, r.bottom);
        canvas->DrawLine(r.left, r.bottom, r.right, r.bottom);
        canvas->DrawLine(r.left, r.top, r.left, r.bottom);
    }
    if (m_image) m_image->Draw(canvas, origin, m_size);
}

ZelString TableCell::GetDumpText() const {
    if (m_placeholder) return ZelString(u"placeholder");
    if (m_colSpan == 1 && m_rowSpan == 1) return ZelString();
    return ZelString(u"span ") + ZelString(m_colSpan, 1) + ZelString(u"x") + ZelString(m_rowSpan, 1);
}
