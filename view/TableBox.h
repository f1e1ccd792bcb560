#pragma once
#include <cstdint>
#include <vector>

#include "view/ScrollBox.h"

class TableCell;
class TableRow;

// A table: its rows stacked with the cell spacing above, below and between
// them, the columns' widths, and the cell that content goes to while the
// table is being built. What the page adds to the table while it is open
// reaches the current cell; without one it is refused.
class TableBox : public ScrollBox {
public:
    // Columns a table may have; later widths are not taken.
    static constexpr int32_t kMaxColumns = 64;
    static constexpr int32_t kDefaultSpacing = 10;

    static TableBox* Create(VekKIVEngine* engine);

    void Free() override;
    void Releasei() override { delete this; }
    // The current cell's AddInline; -1 without one.
    int32_t AddChild(VekUCNode* node) override;
    FlowRow* LineBreak(int32_t height) override;
    VekUCPanel* AddSpacer(int32_t w, int32_t h) override;
    // Releases the row when there is no current cell.
    FlowRow* NewRow(FlowRow* row) override;
    // Lays the rows out, sizes the table to them and stretches the cells
    // that span rows over the rows they span.
    void Reflow() override;

    // The index of the new column, or -1 when there are kMaxColumns.
    int32_t AddColumnWidth(int32_t width);
    // 0 outside the columns.
    int32_t GetColumnWidth(int32_t index) const;
    // Ignored outside the columns.
    void SetColumnWidth(int32_t index, int32_t width);
    int32_t GetColumnCount() const { return int32_t(m_columnWidths.size()); }
    void SetCellSpacing(int32_t spacing) { m_spacing = spacing; }
    int32_t GetCellSpacing() const { return m_spacing; }
    void SetCellPadding(int32_t padding) { m_padding = padding; }
    void SetBorder(int32_t flag) { m_border = flag != 0; }
    void SetBorderColor(uint32_t rgb) { m_borderColor = rgb; }
    const std::vector<TableRow*>& GetRows() const { return m_rows; }

    // Appends the row; 0, or -1 for null. The table takes its reference.
    int32_t AddRow(TableRow* row);
    // Gives the cell the padding (and the border colour when the border is
    // on) and adds it to the last row, where it becomes the current cell.
    // 0, or -1 without rows or when the row refuses it.
    int32_t AddCell(TableCell* cell);
    // The cell's content is over: what comes before the next cell is refused.
    void EndCell(TableCell* cell);

    // Whether a cell of a row before row reaches down into it in column.
    bool SpansInto(int32_t column, int32_t row) const;
    // A cell of row in column spans rowSpan rows.
    void NoteSpan(int32_t column, int32_t row, int32_t rowSpan);

protected:
    // Every row's background, then every cell: a cell that spans rows
    // reaches below its own row, drawn over the rows' backgrounds.
    void DrawContent() override;

private:
    explicit TableBox(VekKIVEngine* engine);
    ~TableBox() override = default;

    std::vector<int32_t> m_columnWidths;
    std::vector<TableRow*> m_rows;  // the node tree owns them
    int32_t m_spacing = kDefaultSpacing;
    int32_t m_padding = 0;
    bool m_border = false;
    uint32_t m_borderColor = 0;
    TableCell* m_current = nullptr;
    // Per column, the last row a cell added so far reaches down to (-1 for
    // none; columns past the end have none either).
    std::vector<int32_t> m_spannedThrough;
};
