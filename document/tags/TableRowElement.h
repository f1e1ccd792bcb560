#pragma once
#include <cstdint>

#include "document/Element.h"

// The element of tr: a row of the nearest table above it. Outside a table,
// or refused by it, the row and its content are dropped.
class TableRowElement : public Element {
public:
    static Element* Create();

    void Releasei() override { delete this; }
    int32_t ParseTag(const Markup& markup) override;

private:
    TableRowElement();
    ~TableRowElement() override = default;
};
