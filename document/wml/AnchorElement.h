#pragma once
#include <cstdint>

#include "document/Element.h"

// The element of "anchor": its content shown as a link whose activation
// runs the first go inside it.
class AnchorElement : public Element {
public:
    static constexpr const char16_t* kCommand = u"WML_ANCHOR_ONCLICK";

    static Element* Create();

    void Releasei() override { delete this; }
    int32_t ParseTag(const Markup& markup) override;
    // The generated link's command sends the go's request; other events go
    // on as for any element.
    int32_t HandleEvent(uint32_t code, void* arg) override;

private:
    AnchorElement() { m_kind = KIND_ANCHOR; }
    ~AnchorElement() override = default;
};
