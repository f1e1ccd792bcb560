#pragma once
#include <cstdint>

#include "document/Element.h"

// "redirect": asks the control to load its href once the page has loaded.
// Without an href, or with an empty one, it does nothing.
class RedirectElement : public Element {
public:
    static Element* Create();

    void Releasei() override { delete this; }
    int32_t ParseTag(const Markup& markup) override;

private:
    RedirectElement() = default;
    ~RedirectElement() override = default;
};
