/*
 * Fills a table row column by column and keeps its cells in line with the other rows. Real cells
 * and placeholders both go through Append, which takes m_cellCount as the next column, so the
 * child list and the column numbers stay in step. Reflow later settles the row's height and places
 * the cells again, as their widths may have grown. SetTable has to come before any cell, since
 * widths, spacing and spans are read from the table.
 */
#include "view/TableRow.h"

#include <algorithm>

#include "view/BackgroundImage.h"
#include "view/Geometry.h"
#include "view/TableBox.h"
#include "view/TableCell.h"

TableRow::TableRow(VekKIVEngine* engine) : FlowRow(engine) {
    VekKIVLayout layout;
    layout.hAlign = 2;
    layout.vAlign = 2;
    SetLayout(layout);
}

TableRow* TableRow::Create(VekKIVEngine* engine) { return new TableRow(engine); }

TableCell* TableRow::GetFirstCell() const { return static_cast<TableCell*>(m_firstChild.Get()); }

std::vector<TableCell*> TableRow::GetCells() const {
    std::vector<TableCell*> cells;
    for (TableCell* cell = GetFirstCell(); cell; cell = cell->GetNextCell()) cells.push_back(cell);
    return cells;
}

void TableRow::SetTable(TableBox* table, int32_t index) {
    m_table = table;
    m_index = index;
}

void TableRow::ClientToScreen(ZelPoint* point) {
    // One gap for this row and one for each row before it: with spacing 10, the row of index 2
    // moves down by 30.
    if (m_table) point->y = SatInt32(point->y + int64_t(m_table->GetCellSpacing()) * (int64_t(m_index) + 1));
    FlowRow::ClientToScreen(point);
}

void TableRow::SetSize(const ZelPoint& size) {
    FlowRow::SetSize(size);
    for (TableCell* cell = GetFirstCell(); cell; cell = cell->GetNextCell()) {
        ZelPoint s = cell->GetSize();
        // Cells are only raised here; one that spans rows may already be taller than this row.
        if (s.y < size.y) cell->SetSize(ZelPoint(s.x, size.y));
    }
}

void TableRow::GetContentSize(ZelPoint* out) {
    int64_t width = 0;
    int32_t height = 0;
    for (TableCell* cell = GetFirstCell(); cell; cell = cell->GetNextCell()) {
        ZelPoint s = cell->GetSize();
        width += s.x;
        // A cell that spans more rows is left out, since the table stretches it later: heights 20
        // and 35 with rowspan 1 and 90 with rowspan 2 give 35.
        if (cell->GetRowSpan() == 1) height = std::max(height, s.y);
    }
    *out = ZelPoint(SatInt32(width), height);
}

void TableRow::PlaceCells() {
    int64_t spacing = m_table ? m_table->GetCellSpacing() : 0;
    // With spacing 10, a cell of width 100, its column-span placeholder and the next cell land at
    // 10, 120 and 120.
    int64_t x = spacing;
    for (TableCell* cell = GetFirstCell(); cell; cell = cell->GetNextCell()) {
        cell->SetPos(ZelPoint(SatInt32(x), 0));
        int32_t width = cell->GetSize().x;
        // A column-span placeholder takes no spacing of its own.
        x += width + (cell->IsPlaceholder() && width == 0 ? 0 : spacing);
    }
}

void TableRow::Reflow() {
    for (TableCell* cell = GetFirstCell(); cell; cell = cell->GetNextCell()) cell->Reflow();
    ZelPoint content;
    GetContentSize(&content);
    int64_t height = std::max<int64_t>(m_size.y, int64_t(content.y) + Margins().top + Margins().bottom);
    SetSize(ZelPoint(m_size.x, SatInt32(height)));
    // The cells' content was laid out above; only its place in the raised
    // cells is left to do.
    for (TableCell* cell = GetFirstCell(); cell; cell = cell->GetNextCell()) cell->AlignContent();
    PlaceCells();
}

int32_t TableRow::Append(TableCell* cell, int32_t height) {
    int32_t column = m_cellCount;
    cell->SetSize(ZelPoint(m_table->GetColumnWidth(column), height));
    int32_t r = VekUCNode::AddChild(cell);
    if (r != 0) return r;
    // Counted and noted only once the node is in, so a refused cell leaves the column free.
    ++m_cellCount;
    m_table->NoteSpan(column, m_index, cell->GetRowSpan());
    return 0;
}

TableCell* TableRow::AppendPlaceholder(int32_t rowSpan, int32_t width) {
    TableCell* placeholder = TableCell::Create(GetEngine(), true);
    placeholder->SetRowSpan(rowSpan);
    if (Append(placeholder, 0) != 0) {
        placeholder->Release();
        return nullptr;
    }
    // Append gave it the full column width; a colspan placeholder goes back to 0 because the
    // spanning cell includes that width.
    placeholder->SetSize(ZelPoint(width, 0));
    return placeholder;
}

int32_t TableRow::AddCell(TableCell* cell) {
    if (!cell || !m_table) return -1;
    const int32_t columns = m_table->GetColumnCount();
    // Columns that a cell of an earlier row spans down into.
    while (m_cellCount < columns && m_table->SpansInto(m_cellCount, m_index)) {
        if (!AppendPlaceholder(1, m_table->GetColumnWidth(m_cellCount))) return -1;
    }
    const int32_t column = m_cellCount;
    if (column >= columns) return -1;
    int32_t r = Append(cell, cell->GetSize().y);
    if (r != 0) return r;
    // The span is cut to the columns left.
    const int32_t spanned = std::min(cell->GetColSpan(), columns - column);
    cell->SetColSpan(spanned);
    int64_t width = cell->GetSize().x;
    for (int32_t k = 1; k < spanned; ++k) {
        // The placeholder carries the cell's rowspan, so the rows below find this column taken
        // too.
        if (!AppendPlaceholder(cell->GetRowSpan(), 0)) break;
        // Columns of 40 and 50 with spacing 10 make the cell 100 wide.
        width += int64_t(m_table->GetCellSpacing()) + m_table->GetColumnWidth(column + k);
    }
    cell->SetSize(ZelPoint(SatInt32(width), cell->GetSize().y));
    PlaceCells();
    return 0;
}

void TableRow::DrawBackground() {
    BackgroundImage* image = SideImage();
    if (!m_visible || !image) return;
    ZelPoint origin;
    // Brings in the table's spacing, so the picture lies where the cells are drawn.
    ClientToScreen(&origin);
    image->Draw(GetCanvas(), origin, m_size);
}
