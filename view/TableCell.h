#pragma once
#include <cstdint>

#include "view/ScrollBox.h"

class TableRow;
class ZelImage;

// One column of a table row: a box whose own rows hold the cell's content,
// inside the table's padding. A placeholder only stands in a column that a
// span covers: it shows nothing and takes no content.
class TableCell : public ScrollBox {
public:
    // Rows a cell may span; a larger rowspan is cut to it.
    static constexpr int32_t kMaxRowSpan = 256;
    // Layout value of a direction the markup leaves open.
    static constexpr int32_t kAlignUnset = 3;

    static TableCell* Create(VekKIVEngine* engine, bool placeholder);

    void Releasei() override { delete this; }
    // Background, border and picture over the whole cell, padding included.
    void Paint() override;
    void GetLayout(VekKIVLayout* out) override { *out = PackedLayout(kLayoutBits); }
    void SetLayout(const VekKIVLayout& layout) override { PackLayout(kLayoutBits, layout); }
    // Lays the content rows out by the cell's layout, grows the cell to its
    // content and aligns the content in it.
    void Reflow() override;
    ZelString GetDumpText() const override;

    // Spans are kept to [1, kMaxRowSpan] rows and [1, columns of a table].
    void SetRowSpan(int32_t rows);
    int32_t GetRowSpan() const { return m_rowSpan; }
    void SetColSpan(int32_t columns);
    int32_t GetColSpan() const { return m_colSpan; }
    void SetBackgroundColor(uint32_t rgb);
    void SetBorderColor(uint32_t rgb);
    // Made on the first ask.
    ZelImage* GetBackgroundImage() { return BackgroundImageOf(); }
    // The row the cell stands in (its parent), or null.
    TableRow* GetRow() const;
    // The cell of the next column of the row (a row's children are all
    // cells), or null.
    TableCell* GetNextCell() const { return static_cast<TableCell*>(m_next.Get()); }
    bool IsPlaceholder() const { return Bit(kPlaceholderBit); }
    // Moves the content to the cell's vertical alignment within its height.
    void AlignContent();

private:
    TableCell(VekKIVEngine* engine, bool placeholder);
    ~TableCell() override = default;

    // The bits of m_derivedBits: three flags, whether the layout is in the
    // side record, and the alignments while it is not.
    static constexpr uint8_t kPlaceholderBit = 1;
    static constexpr uint8_t kBackgroundBit = 2;
    static constexpr uint8_t kBorderBit = 4;
    static constexpr uint8_t kSideLayoutBit = 8;
    static constexpr LayoutBits kLayoutBits{kSideLayoutBit, 4, 6};
    bool Bit(uint8_t bit) const { return (m_derivedBits & bit) != 0; }
    VekKIVLayout Layout() const { return PackedLayout(kLayoutBits); }

    // Ordered so that nothing is padded; the spans fit their ranges.
    uint32_t m_background = 0;
    uint32_t m_border = 0;
    int16_t m_rowSpan = 1;
    int16_t m_colSpan = 1;
};
