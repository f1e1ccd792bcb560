#pragma once
#include <cstdint>

#include "document/tags/TablePartElement.h"

class TableCell;

// The element of td: a cell added to the last row of the nearest table
// above it, with its height, spans, alignment and background colour. Its
// content goes into the cell.
class TableCellElement : public TablePartElement {
public:
    static Element* Create();

    void Releasei() override { delete this; }

private:
    TableCellElement();
    ~TableCellElement() override = default;

    VekUCNode* AddNode(VekKIVEngine* engine) override;
    // What follows the cell, up to the next one, belongs to no cell.
    void EndContent(VekUCNode* cell) override;
    void ApplyAttributes(TableCell& cell);
};
