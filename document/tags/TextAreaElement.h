#pragma once
#include <cstdint>

#include "document/Element.h"
#include "vekstdui/EditListener.h"

class VekUCEditBox;

// The element of "textarea": a multi-line edit box "linenum" lines high;
// its value is what the user typed (initially the value attribute, else the
// content).
class TextAreaElement : public Element, public EditListener {
public:
    static constexpr int32_t kDefaultLines = 6;

    static Element* Create();

    void Free() override;
    void Releasei() override { delete this; }
    VekUCNode* GetNode() override;
    int32_t ParseTag(const Markup& markup) override;
    int32_t OnEditSelect(VekUCEditBox* box, int32_t state) override;
    int32_t OnEditChange(VekUCEditBox* box) override;

private:
    TextAreaElement() = default;
    ~TextAreaElement() override = default;

    int32_t m_maxLength = -1;
    VekUCEditBox* m_box = nullptr;  // the page view's node tree owns it
    ZelString m_onchange;
};
