#pragma once
#include <cstdint>

#include "document/Element.h"

class TableCell;

// The element of td: a cell added to the last row of the nearest table
// above it, with its height, spans, alignment and background colour. Its
// content goes into the cell; outside a table, or refused by it, the cell
// and its content are dropped.
class TableCellElement : public Element {
public:
    static Element* Create();

    void Releasei() override { delete this; }
    int32_t ParseTag(const Markup& markup) override;

private:
    TableCellElement();
    ~TableCellElement() override = default;

    void ApplyAttributes(TableCell& cell);

};
