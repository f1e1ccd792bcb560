#pragma once
#include <cstdint>

#include "document/Element.h"
#include "vekstdui/ClickListener.h"
#include "vekstdui/EditListener.h"
#include "view/CheckListener.h"
#include "zelcore/ZelStrings.h"

class VekKIVFrame;

// The element of "input": by its type a text or password field (an edit
// box), a check box or radio button, a submit or plain button, a hidden or
// reset field (no control), or a file field (a text field and a browse
// button of its own). It keeps its value in step with the control and
// answers its form's collection.
class InputElement : public Element, public ClickListener, public EditListener, public CheckListener {
public:
    static constexpr const char16_t* kBrowseCommand = u"FILEOPENCLICKED";
    static constexpr int32_t kFileSpacer = 5;

    static Element* Create();

    void Free() override;
    void Releasei() override { delete this; }
    void SetValue(const ZelString& value) override;
    VekUCNode* GetNode() override { return m_control; }
    int32_t ParseTag(const Markup& markup) override;
    // A file field's browse command.
    int32_t HandleEvent(uint32_t code, void* arg) override;
    void Stop() override { m_stopped = 1; }
    int32_t FindByName(const ZelString& name, PtrList& list, int32_t flag) override;
    int32_t CollectNamed(PtrList& list, int32_t flag) override;

    int32_t OnClick(int32_t commandId, int32_t state, intptr_t extra) override;
    int32_t OnEditSelect(VekUCEditBox* box, int32_t state) override;
    int32_t OnEditChange(VekUCEditBox* box) override;
    int32_t OnCheck(int32_t commandId, int32_t state, intptr_t extra) override;

    // Sizes the button to its caption and padding (with the engine's canvas).
    void FitButton();
    int32_t IsClicked() const { return m_clicked; }
    int32_t IsChecked() const;

private:
    InputElement() = default;
    ~InputElement() override = default;

    VekKIVFrame* FrameAt(int32_t key);
    // Adds the control to the view with a focus entry; a refused control is
    // released and forgotten.
    void Place();
    void MakeEditBox(int32_t inputMode, uint32_t colour, bool explicitColour);
    void MakeCheckBox(bool radio, uint32_t colour);
    void MakeButton(uint32_t colour, bool explicitColour);
    void MakeFileField();
    // "size": digits with an optional "%" (of the view's width); -1 without.
    int32_t SizeInPixels();
    void SetChecked(bool checked);
    // The nearest enclosing form, or null.
    Element* EnclosingForm();
    bool Qualifies(int32_t flag) const;
    ZelString Digest(const ZelString& text) const;
    bool Confirmed();

    int32_t m_digest = 0;
    ZelString m_onclick;
    ZelString m_enquiry;
    ZelString m_onchange;
    ZelStrings m_fileList;
    int32_t m_maxLength = -1;
    int32_t m_clicked = 0;
    VekUCNode* m_control = nullptr;  // the page view's node tree owns it
    int32_t m_stopped = 0;
    ZelString m_caption;  // a file field's button: the field's content
};
