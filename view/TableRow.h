#pragma once
#include <cstdint>
#include <vector>

#include "view/FlowRow.h"

class TableBox;
class TableCell;
class ZelImage;

// One row of a table: a cell per column (placeholders for the columns that
// spans cover), side by side with the table's spacing between them. A row
// stands below the rows before it, with the spacing above each. Its
// children are its cells, in column order; it takes no other node.
class TableRow : public FlowRow {
public:
    static TableRow* Create(VekKIVEngine* engine);

    void Releasei() override { delete this; }
    // Cells come through AddCell only.
    int32_t AddChild(VekUCNode*) override { return -1; }
    void ClientToScreen(ZelPoint* point) override;
    // Also raises every cell to the row's height.
    void SetSize(const ZelPoint& size) override;
    // Lays the cells out, takes the height of the tallest cell that spans
    // this row alone, aligns the cells' content to their new heights and
    // places them side by side.
    void Reflow() override;
    // (sum of the cells' widths, tallest cell of rowspan 1).
    void GetContentSize(ZelPoint* out) override;

    // The table and this row's index in it.
    void SetTable(TableBox* table, int32_t index);
    TableBox* GetTable() const { return m_table; }
    // The cell of the first column (the next ones are its siblings), or null.
    TableCell* GetFirstCell() const;
    // The cells in column order, gathered.
    std::vector<TableCell*> GetCells() const;
    // Adds the cell in the next free column, after the placeholders of the
    // columns that cells of earlier rows span down into, and follows it with
    // the placeholders of its own colspan. 0, or -1 when the row is full
    // or has no table. The row takes the cell's reference; the colspan is
    // cut to the columns left.
    int32_t AddCell(TableCell* cell);
    // Made on the first ask.
    ZelImage* GetBackgroundImage() { return BackgroundImageOf(); }
    // The picture stretched over the row, when it has one.
    void DrawBackground();

private:
    explicit TableRow(VekKIVEngine* engine);
    ~TableRow() override = default;

    // Appends a cell in the next column, sized to the column's width.
    int32_t Append(TableCell* cell, int32_t height);
    TableCell* AppendPlaceholder(int32_t rowSpan, int32_t width);
    // Each cell's x from the spacing and the cells before it.
    void PlaceCells();

    TableBox* m_table = nullptr;
    int32_t m_index = 0;
    int32_t m_cellCount = 0;
};
