#pragma once
#include <cstdint>

#include "document/Element.h"

// "meta": reports [name (or http-equiv), content] to the host as EVT_META.
// It keeps no tag text and parses no content.
class MetaElement : public Element {
public:
    static Element* Create();

    void Releasei() override { delete this; }
    int32_t ParseTag(const Markup& markup) override;

private:
    MetaElement() { m_kind = KIND_META; }
    ~MetaElement() override = default;
};
