#pragma once
#include <cstdint>

#include "document/Element.h"

class BlockRow;
class TableBox;

// The element of table: a table box in a row of its own, with the table's
// widths, spacing, padding and border. Its rows and cells reach it as table
// events from below, and the content after the table starts on a new row.
class TableElement : public Element {
public:
    // Table events sent up by rows and cells; the argument is the node.
    static constexpr uint32_t kRowEvent = 1;
    static constexpr uint32_t kCellEvent = 2;

    static Element* Create();

    void Releasei() override { delete this; }
    int32_t ParseTag(const Markup& markup) override;
    // Takes the rows and cells of its own content into its box (0 when
    // taken, -1 when refused); other events go on up.
    int32_t HandleEvent(uint32_t code, void* arg) override;

private:
    TableElement();
    ~TableElement() override = default;

    void ApplyAttributes();
    // "colwidth": widths in pixels or in percent of the width the spacing
    // leaves; the last column takes what the others leave.
    void ApplyColumnWidths(const ZelString& list);

    TableBox* m_box = nullptr;  // the page view's node tree owns it
};
