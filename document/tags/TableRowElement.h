#pragma once
#include <cstdint>

#include "document/tags/TablePartElement.h"

// The element of tr: a row of the nearest table above it.
class TableRowElement : public TablePartElement {
public:
    static Element* Create();

    void Releasei() override { delete this; }

private:
    TableRowElement();
    ~TableRowElement() override = default;

    VekUCNode* AddNode(VekKIVEngine* engine) override;
};
