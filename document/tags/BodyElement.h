#pragma once
#include <cstdint>

#include "document/Element.h"

// The body of an HTML page: its margins, colours, line spacing and scroll
// bar setting apply to the whole page view, before its content is parsed.
class BodyElement : public Element {
public:
    static Element* Create();

    void Releasei() override { delete this; }
    int32_t ParseTag(const Markup& markup) override;

private:
    BodyElement();
    ~BodyElement() override = default;
};
