/*
 * Builds a table from rows and cells that arrive one after another, then lays it out and draws it.
 * Column widths have to be added before the cells, because a row refuses cells beyond the known
 * columns. AddCell makes the newest cell the target for page content until EndCell. Rows record in
 * m_spannedThrough how far down each column is taken, and ask SpansInto before placing a cell.
 * Reflow lets the rows settle their own heights first, then stretches cells over several rows.
 */
#include "view/TableBox.h"

#include <algorithm>

#include "view/Geometry.h"
#include "view/TableCell.h"
#include "view/TableRow.h"

TableBox::TableBox(VekKIVEngine* engine) : ScrollBox(engine) {}

TableBox* TableBox::Create(VekKIVEngine* engine) { return new TableBox(engine); }

// The row pointers are not owned here, so they and the current cell are dropped before the base
// class frees.
void TableBox::Free() {
    m_rows.clear();
    m_current = nullptr;
    ScrollBox::Free();
}

// Columns.

int32_t TableBox::AddColumnWidth(int32_t width) {
    if (GetColumnCount() >= kMaxColumns) return -1;
    m_columnWidths.push_back(width);
    return GetColumnCount() - 1;
}

int32_t TableBox::GetColumnWidth(int32_t index) const {
    return index >= 0 && index < GetColumnCount() ? m_columnWidths[size_t(index)] : 0;
}

void TableBox::SetColumnWidth(int32_t index, int32_t width) {
    if (index >= 0 && index < GetColumnCount()) m_columnWidths[size_t(index)] = width;
}

bool TableBox::SpansInto(int32_t column, int32_t row) const {
    return column >= 0 && size_t(column) < m_spannedThrough.size() && m_spannedThrough[size_t(column)] >= row;
}

void TableBox::NoteSpan(int32_t column, int32_t row, int32_t rowSpan) {
    if (column < 0 || column >= kMaxColumns) return;
    if (size_t(column) >= m_spannedThrough.size()) m_spannedThrough.resize(size_t(column) + 1, -1);
    int32_t& through = m_spannedThrough[size_t(column)];
    // The larger value wins, so a placeholder does not shorten the span above it: row 2 with
    // rowSpan 3 gives 4, and the placeholder of rowspan 1 in row 3 leaves it at 4.
    through = std::max(through, SatInt32(int64_t(row) + rowSpan - 1));
}

// Rows and cells.

int32_t TableBox::AddRow(TableRow* row) {
    if (!row) return -1;
    row->SetTable(this, int32_t(m_rows.size()));
    m_rows.push_back(row);
    // Called on the base by name: the table's own NewRow would hand the row to the current cell or
    // release it.
    ScrollBox::NewRow(row);
    return 0;
}

int32_t TableBox::AddCell(TableCell* cell) {
    if (!cell) return -1;
    if (m_border) cell->SetBorderColor(m_borderColor);
    cell->SetMargins(ZelRect(m_padding, m_padding, m_padding, m_padding));
    if (m_rows.empty()) return -1;
    int32_t r = m_rows.back()->AddCell(cell);
    if (r == 0) m_current = cell;
    return r;
}

void TableBox::EndCell(TableCell* cell) {
    // A late end of an earlier cell leaves the newer current cell in place.
    if (m_current == cell) m_current = nullptr;
}

// What the page adds while the table is open.

int32_t TableBox::AddChild(VekUCNode* node) { return m_current ? m_current->AddInline(node) : -1; }

FlowRow* TableBox::LineBreak(int32_t height) { return m_current ? m_current->LineBreak(height) : nullptr; }

VekUCPanel* TableBox::AddSpacer(int32_t w, int32_t h) { return m_current ? m_current->AddSpacer(w, h) : nullptr; }

FlowRow* TableBox::NewRow(FlowRow* row) {
    if (m_current) return m_current->NewRow(row);
    if (row) row->Release();
    return nullptr;
}

// Layout.

void TableBox::Reflow() {
    for (TableRow* row : m_rows) row->Reflow();
    const int64_t spacing = m_spacing;
    const size_t n = m_rows.size();
    ZelPoint content;
    GetContentSize(&content);
    int64_t height = int64_t(content.y) + Margins().top + Margins().bottom + spacing * int64_t(n + 1);
    SetSize(ZelPoint(m_size.x, SatInt32(height)));
    // A cell that spans rows covers their heights and the spacing between
    // them: from the sums of the heights above each row.
    std::vector<int64_t> above(n + 1, 0);
    for (size_t i = 0; i < n; ++i) above[i + 1] = above[i] + m_rows[i]->GetSize().y;
    for (size_t i = 0; i < n; ++i) {
        for (TableCell* cell = m_rows[i]->GetFirstCell(); cell; cell = cell->GetNextCell()) {
            size_t span = std::min<size_t>(size_t(cell->GetRowSpan()), n - i);
            // Row heights 20, 30 and 40 give the sums 0, 20, 50 and 90; with spacing 10, a cell of
            // row 0 that spans 2 rows gets 50 - 0 + 10 = 60.
            int64_t h = above[i + span] - above[i] + spacing * int64_t(span - 1);
            ZelPoint s = cell->GetSize();
            if (h > s.y) cell->SetSize(ZelPoint(s.x, SatInt32(h)));
            cell->AlignContent();
        }
    }
}

void TableBox::DrawContent() {
    for (TableRow* row : m_rows) row->DrawBackground();
    for (TableRow* row : m_rows) {
        if (!row->IsVisible()) continue;
        for (TableCell* cell = row->GetFirstCell(); cell; cell = cell->GetNextCell()) cell->DrawEx();
    }
}
