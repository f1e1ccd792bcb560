/*
 * Creates an edit box from the tag and keeps the element's value in step with what is typed.
 * ParseTag settles the initial text first, then builds, sizes and fills the box and places it in
 * the page view with a focus entry. From then on the box reports to OnEditSelect, which moves the
 * focus, and OnEditChange, which stores the text and sends the change event.
 */
#include "document/tags/TextAreaElement.h"

#include <algorithm>

#include "core/host/EventCodes.h"
#include "core/host/SkinFrames.h"
#include "document/Markup.h"
#include "document/PageContext.h"
#include "vekstdui/VekKIV3x3Item.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekKIVFrame.h"
#include "vekstdui/VekUCEditBox.h"
#include "view/PageView.h"
#include "zelcore/ZelTextUtil.h"

Element* TextAreaElement::Create() { return new TextAreaElement(); }

void TextAreaElement::Free() {
    Element::Free();
    // The box may outlive this element in the node tree, so it must stop reporting here.
    if (m_box) m_box->SetEditListener(nullptr);
    m_box = nullptr;
}

VekUCNode* TextAreaElement::GetNode() { return m_box; }

int32_t TextAreaElement::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    // A reference to the stored value: the changes below go straight into it. The content is read
    // only when no value is there yet.
    ZelString& content = EditRare(RareField::kValue);
    if (content.IsEmpty()) {
        Markup inner = markup;
        GetInnerContent(inner);
        content = inner.ToString();
        ExpandVariables(content);
    }
    DecodeEntities(content);
    Element::SetText(content);
    GetOwnAttribute(u"onchange", m_onchange);
    ZelString value;
    if (GetOwnAttribute(u"maxlength", value) == 0) m_maxLength = ZelTextUtil::Atoi(value.GetBuffer());
    const int32_t lineSpace = GetOwnSize(u"linespace", 0);
    const int32_t lines = GetOwnSize(u"linenum", kDefaultLines);
    uint32_t colour = 0;
    const bool explicitColour = GetOwnColor(u"color", colour);
    VekKIVEngine* engine = GetPage() ? GetPage()->uiEngine.Get() : nullptr;
    VekKIVFrame* frame = engine ? engine->FindFrameByKey(FRAME_TEXT_AREA) : nullptr;
    // Without an engine or frame there is no box, but the value is already set.
    if (!frame) return 0;
    frame->pos = ZelPoint(0, 0);
    m_box = VekUCEditBox::Create(engine, frame);
    if (!m_box) return 0;
    m_box->SetMode(VekUCNode::kMode3x3);
    m_box->SetEnabled(1);
    m_box->SetVisible(1);
    // Without a width the box stretches over the rest of its row.
    const int32_t width = GetOwnSize(u"width", -1);
    const int32_t lineHeight = m_box->GetLineHeight() + lineSpace;
    m_box->SetLineHeight(lineHeight);
    VekKIV3x3Item* item = m_box->Get3x3(0);
    // Six lines of height 22 with borders of 3 and 3 give 6 * 22 + 6 = 138. The product is made in
    // 64 bits and capped, as a large "linenum" could overflow.
    int64_t height = int64_t(lines) * lineHeight + (item ? item->GetTop() + item->GetBottom() : 0);
    m_box->SetSize(ZelPoint(width, int32_t(std::min<int64_t>(height, INT32_MAX))));
    // The view is the parent only while the first text is set; AddInline gets the box without one.
    m_box->SetParent(GetView());
    m_box->SetText(GetText(), 1);
    m_box->SetParent(nullptr);
    if (explicitColour) {
        m_box->SetColor(0, colour);
        m_box->SetColor(1, colour);
    }
    // Set after the first text, so filling the box does not arrive as a change by the user.
    m_box->SetEditListener(this);
    if (!GetView() || GetView()->AddInline(m_box) != 0) {
        m_box->Release();
        m_box = nullptr;
        return 0;
    }
    GetView()->AddFocusEntry(m_box, this, nullptr, nullptr);
    return 0;
}

int32_t TextAreaElement::OnEditSelect(VekUCEditBox*, int32_t state) {
    if (state == 0 && GetView() && m_box) GetView()->FocusNode(m_box);
    return 0;
}

int32_t TextAreaElement::OnEditChange(VekUCEditBox* box) {
    if (!box) return 0;
    AddRef();
    ZelString typed = box->GetText();
    // A limit of 0 or less means none.
    if (m_maxLength > 0 && typed.GetLength() > m_maxLength) typed = typed.Left(m_maxLength);
    // With a limit of 5 and the value "hello", typing "hellox" is cut back to "hello". That equals
    // the value, so no change is sent and the box is reset to it.
    if (typed != GetValue()) {
        SetValue(typed);
        SetText(typed);
        if (!m_onchange.IsEmpty()) {
            ZelString change(m_onchange);
            SendEvent(EVT_CHANGE, &change);
        }
    } else {
        box->SetText(GetValue(), 1);
    }
    Release();
    return 0;
}
