#pragma once
#include <cstdint>

#include "document/Element.h"

// The head of an HTML page: parses its content and, when no meta tag in it
// reported itself, tells the host that the page has no meta data.
class HeadElement : public Element {
public:
    static Element* Create();

    void Releasei() override { delete this; }
    int32_t ParseTag(const Markup& markup) override;
    // Notes the meta tags' reports on their way up.
    int32_t HandleEvent(uint32_t code, void* arg) override;

private:
    HeadElement();
    ~HeadElement() override = default;

    int32_t m_metaSeen = 0;
};
