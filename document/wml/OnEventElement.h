#pragma once
#include <cstdint>

#include "document/Element.h"

// The element of "onevent": the go a card runs for the event its "type"
// names (the card reads it).
class OnEventElement : public Element {
public:
    static Element* Create();

    void Releasei() override { delete this; }
    int32_t ParseTag(const Markup& markup) override;

private:
    OnEventElement() { m_kind = KIND_ONEVENT; }
    ~OnEventElement() override = default;
};
