#pragma once
#include <cstdint>

#include "document/Element.h"

// The element of "do": a button on a line of its own, labelled with the
// do's "label", whose press runs the do's first go.
class DoElement : public Element {
public:
    static constexpr const char16_t* kCommand = u"WML_DO_ONCLICK";

    static Element* Create();

    void Releasei() override { delete this; }
    int32_t ParseTag(const Markup& markup) override;
    // The button's command sends the go's request; other events go on as
    // for any element.
    int32_t HandleEvent(uint32_t code, void* arg) override;

private:
    DoElement() { m_kind = KIND_DO; }
    ~DoElement() override = default;
};
