#pragma once
#include <cstdint>

#include "document/Element.h"

// "p": a row of its own whose content rows take the paragraph's alignment,
// and a fresh row after it. "br": a 5-pixel gap and a new row; its content
// is dropped.
class ParagraphElement : public Element {
public:
    static constexpr int32_t kBreakGap = 5;

    static Element* Create();

    void Releasei() override { delete this; }
    int32_t ParseTag(const Markup& markup) override;

private:
    ParagraphElement() = default;
    ~ParagraphElement() override = default;
    void ParseParagraph(const Markup& markup);
    void ParseBreak();
};
