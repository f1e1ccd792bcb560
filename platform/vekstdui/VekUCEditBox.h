#pragma once
#include <cstdint>

#include "vekstdui/VekUCNode.h"
#include "zelcore/ZelString.h"
#include "zelcore/ZelStrings.h"

class EditListener;
class VekKIV3x3Item;
class ZelFont;

// A text field: its text wrapped inside its 3x3 item, in the font and
// colour of its state (0 enabled, 1 disabled). Selecting it (select key or
// a pen tap) tells the listener (OnEditSelect with 0) and asks the host's
// text entry for a new text; an accepted edit replaces the text and is
// reported with OnEditChange.
class VekUCEditBox : public VekUCNode {
public:
    static VekUCEditBox* Create(VekKIVEngine* engine, VekKIVFrame* frame);

    void Releasei() override { delete this; }
    void SetSize(const ZelPoint& size) override;  // rewraps
    void Paint() override;
    int32_t HandleMsg(uint32_t msg, intptr_t p1, intptr_t p2) override;

    // byPage is 1 when the page sets the text, 0 when an edit is echoed;
    // both rewrap to the current width.
    int32_t SetText(const ZelString& text, int32_t byPage);
    const ZelString& GetText() const { return m_text; }
    // Text colour (0x00RRGGBB) of state 0 or 1.
    void SetColor(int32_t state, uint32_t rgb);
    void SetPasswdEdit(int32_t flag);
    void SetInputMode(int32_t mode) { m_inputMode = mode; }
    int32_t GetInputMode() const { return m_inputMode; }
    void SetEditListener(EditListener* listener) { m_listener = listener; }
    int32_t GetLineHeight() const { return m_lineHeight; }
    void SetLineHeight(int32_t height) { m_lineHeight = height; }
    // 0 left, 1 centre, 2 right.
    void SetTextAlign(int32_t align) { m_align = align; }
    int32_t GetTextAlign() const { return m_align; }

    // The font and item of a state (the frame's first when it has no second).
    ZelFont* GetFont(int32_t state) const;
    VekKIV3x3Item* Get3x3(int32_t state) const;
    // The wrapped lines as shown (masked in password mode).
    int32_t GetLineCount() const { return m_lines.GetCount(); }
    const ZelString& GetLine(int32_t i) const { return *m_lines.GetAt(i); }

private:
    VekUCEditBox(VekKIVEngine* engine, VekKIVFrame* frame);
    ~VekUCEditBox() override = default;
    int32_t State() const { return m_enabled ? 0 : 1; }
    void Rewrap();
    void Activate();

    ZelString m_text;
    ZelStrings m_lines;
    uint32_t m_colours[2] = {};
    int32_t m_password = 0;
    int32_t m_inputMode = 0;
    int32_t m_lineHeight = 16;
    int32_t m_align = 0;
    bool m_pressed = false;
    EditListener* m_listener = nullptr;
};
