#pragma once
#include <cstdint>
#include <vector>

#include "document/Element.h"
#include "vekstdui/ClickListener.h"

class VekUCButton;

// The element of "select": one button that shows the chosen option's
// caption; activating it asks the host's list picker for another option.
// Options come from "option" tags and from the host's answers to "dyna"
// tags inside it; they are records, not elements.
class SelectElement : public Element, public ClickListener {
public:
    struct Option {
        ZelString value;
        ZelString caption;
    };
    // How deep host answers to "dyna" may hold further "dyna" tags.
    static constexpr int32_t kMaxDynaDepth = 8;

    static Element* Create();

    void Free() override;
    void Releasei() override { delete this; }
    VekUCNode* GetNode() override;
    int32_t ParseTag(const Markup& markup) override;
    // Reads the options; -1 when the content held no tag.
    int32_t ParseContent(const Markup& markup) override;
    int32_t OnClick(int32_t commandId, int32_t state, intptr_t extra) override;

    // Drops characters from the end of caption until it fits the button.
    void FitCaption(ZelString& caption);
    const std::vector<Option>& GetOptions() const { return m_options; }
    int32_t GetSelected() const { return m_selected; }

private:
    SelectElement() { m_kind = KIND_SELECT; }
    ~SelectElement() override = default;
    int32_t ReadOptions(const Markup& markup, int32_t depth);
    void ShowChoice();

    std::vector<Option> m_options;
    int32_t m_selected = -1;
    VekUCButton* m_button = nullptr;  // the page view's node tree owns it
    ZelString m_onchange;
};
