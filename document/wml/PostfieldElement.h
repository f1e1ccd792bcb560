#pragma once
#include <cstdint>

#include "document/Element.h"

// The element of "postfield": one name and value pair of its go (the
// common attributes hold them).
class PostfieldElement : public Element {
public:
    static Element* Create();

    void Releasei() override { delete this; }

private:
    PostfieldElement() { m_kind = KIND_POSTFIELD; }
    ~PostfieldElement() override = default;
};
