/*
 * Makes the control for each kind of input and keeps the element's value, which forms submit, in
 * step with it. ParseTag works out text and value, picks the kind from "type" and calls a Make
 * method, which ends in Place. User actions come back through the On... listener methods, which
 * update the value and send commands or navigation upward. A file field is built from two child
 * inputs: the text child passes typed paths up to it, and the button child sends a browse command
 * that HandleEvent catches. m_control may be null, so code that uses it has to test it.
 */
#include "document/tags/InputElement.h"

#include <algorithm>

#include "core/PtrList.h"
#include "core/host/EventCodes.h"
#include "core/host/HostUi.h"
#include "core/host/SkinFrames.h"
#include "document/HostDialog.h"
#include "document/Markup.h"
#include "document/MarkupBuffer.h"
#include "document/PageContext.h"
#include "document/TagText.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekKIVFrame.h"
#include "vekstdui/VekUCButton.h"
#include "vekstdui/VekUCEditBox.h"
#include "vekstdui/VekUCPanel.h"
#include "view/CheckBox.h"
#include "view/PageView.h"
#include "zelcore/ZelCanvas.h"
#include "zelcore/ZelFont.h"
#include "zelcore/ZelRef.h"
#include "zelcore/ZelSHACode.h"
#include "zelcore/ZelTextUtil.h"

Element* InputElement::Create() { return new InputElement(); }

void InputElement::Free() {
    Element::Free();
    // The view can keep the control after this element has gone, so the listener is cleared to
    // stop calls to a dead element.
    if (auto* box = dynamic_cast<VekUCEditBox*>(m_control)) box->SetEditListener(nullptr);
    else if (auto* check = dynamic_cast<CheckBox*>(m_control)) check->SetCheckListener(nullptr);
    else if (auto* button = dynamic_cast<VekUCButton*>(m_control)) button->SetClickListener(nullptr);
    m_control = nullptr;
}

// Returns null without a page, an engine or the frame. The Make methods then build no control,
// though a text field still keeps its value for the form.
VekKIVFrame* InputElement::FrameAt(int32_t key) {
    VekKIVEngine* engine = GetPage() ? GetPage()->uiEngine.Get() : nullptr;
    VekKIVFrame* frame = engine ? engine->FindFrameByKey(key) : nullptr;
    if (frame) frame->pos = ZelPoint(0, 0);
    return frame;
}

// Accepts digits with at most one "%" after them, and gives -1 for anything else: "12px" and an
// empty size are refused. "50%" in a view 400 wide gives 200. The limit is applied before the
// multiplication and again after it, since a percentage above 100 can pass it.
int32_t InputElement::SizeInPixels() {
    ZelString size;
    if (GetOwnAttribute(u"size", size) != 0) return -1;
    int32_t digits = 0;
    while (digits < size.GetLength() && *size.GetAt(digits) >= u'0' && *size.GetAt(digits) <= u'9') ++digits;
    const bool percent = digits == size.GetLength() - 1 && *size.GetAt(digits) == u'%';
    if (digits == 0 || (digits != size.GetLength() && !percent)) return -1;
    int64_t number = std::min<int64_t>(ZelTextUtil::Atoi(size.GetBuffer()), kMaxMarkupSize);
    if (percent && GetView()) number = number * GetView()->GetSize().x / 100;
    return int32_t(std::clamp<int64_t>(number, 0, kMaxMarkupSize));
}

void InputElement::Place() {
    if (!m_control) return;
    int32_t width = SizeInPixels();
    ZelPoint size = m_control->GetSize();
    // The size attribute can only widen: a control 60 wide stays so for a size of 20 or -1, and
    // becomes 300 for 300.
    if (width > size.x) m_control->SetSize(ZelPoint(width, size.y));
    if (!GetView() || GetView()->AddInline(m_control) != 0) {
        // A control without a row is given up at once, and the null pointer tells later code that
        // there is nothing to show, check or focus.
        m_control->Release();
        m_control = nullptr;
        return;
    }
    GetView()->AddFocusEntry(m_control, this, nullptr, nullptr);
}

void InputElement::MakeEditBox(int32_t inputMode, uint32_t colour, bool explicitColour) {
    VekKIVFrame* frame = FrameAt(FRAME_FIELD);
    VekUCEditBox* box = frame ? VekUCEditBox::Create(GetPage()->uiEngine.Get(), frame) : nullptr;
    if (!box) return;
    m_control = box;
    box->SetMode(VekUCNode::kMode3x3);
    box->SetVisible(1);
    box->SetEnabled(1);
    ZelString align;
    GetOwnAttribute(u"align", align);
    if (align == u"left") box->SetTextAlign(0);
    else if (align == u"middle") box->SetTextAlign(1);
    else if (align == u"right") box->SetTextAlign(2);
    box->SetInputMode(inputMode);
    box->SetParent(GetView());
    box->SetText(GetText(), 1);
    box->SetParent(nullptr);
    // Attached after the initial SetText, so filling the box is not taken for typing by
    // OnEditChange.
    box->SetEditListener(this);
    if (explicitColour) {
        box->SetColor(0, colour);
        box->SetColor(1, colour);
    }
    if (m_kind == KIND_INPUT_PASSWORD) box->SetPasswdEdit(1);
    Place();
    if (m_kind == KIND_INPUT_TEXT && GetParent() && GetParent()->GetKind() == KIND_INPUT_FILE && GetView())
        GetView()->AddSpacer(kFileSpacer, 0);
}

void InputElement::MakeCheckBox(bool radio, uint32_t colour) {
    VekKIVFrame* frame = FrameAt(radio ? FRAME_RADIO : FRAME_CHECK_BOX);
    CheckBox* box = frame ? CheckBox::Create(GetPage()->uiEngine.Get(), frame) : nullptr;
    if (!box) return;
    m_control = box;
    if (radio) box->SetRadio(1);
    box->SetCheckListener(this);
    box->SetCaption(GetText());
    box->SetChecked(0);
    box->SetColor(0, colour);
    box->SetColor(1, colour);
    Place();
}

void InputElement::MakeButton(uint32_t colour, bool explicitColour) {
    VekKIVFrame* frame = FrameAt(FRAME_BUTTON);
    VekUCButton* button = frame ? VekUCButton::Create(GetPage()->uiEngine.Get(), frame) : nullptr;
    if (!button) return;
    m_control = button;
    button->SetMode(VekUCNode::kMode3x3);
    button->SetClickListener(this);
    button->SetCaption(GetText());
    if (explicitColour)
        for (int32_t state = 0; state < VekUCButton::kStates; ++state) button->SetCaptionColor(state, colour);
    // Fitted before Place, so the caption's width is the minimum that a size attribute can then
    // widen.
    FitButton();
    Place();
}

// The two children are made here, not from markup: nothing of the page's
// can preset or plant the path that is uploaded.
void InputElement::MakeFileField() {
    Element::SetValue(ZelString());
    // The first entry is the empty path and the filters follow it. Empty pieces are skipped:
    // "*.bmp;;*.jpg" adds "*.bmp" and "*.jpg".
    m_fileList.Add(GetValue());
    ZelString filter;
    GetOwnAttribute(u"filter", filter);
    for (int32_t start = 0; start <= filter.GetLength();) {
        int32_t end = filter.Find(u";", start);
        if (end < 0) end = filter.GetLength();
        if (end > start) m_fileList.Add(filter.Mid(start, end - start));
        start = end + 1;
    }
    ZelString size;
    const bool sized = GetOwnAttribute(u"size", size) == 0;
    // The child is linked to its parent and given its caption before it is parsed, because
    // ParseTag reads m_caption and MakeEditBox looks at the parent's kind.
    auto child = [&](const ZelString& tag, const ZelString& caption) {
        InputElement* input = new InputElement();
        input->Init(GetPage(), this);
        AddChild(input);
        input->m_caption = caption;
        MarkupBuffer buffer(ZelString(u"<") + tag + u"></input>");
        input->ParseTag(buffer);
    };
    ZelString field(u"input type=text");
    // Only digits and "%" reach the child's size.
    if (sized && SizeInPixels() >= 0) field += ZelString(u" size=") + size;
    // The text field is made before the button because HandleEvent takes the first child to be the
    // field that shows the path.
    child(field, ZelString());
    child(ZelString(u"input type=button onclick=") + kBrowseCommand, GetText());
}

int32_t InputElement::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    // Both fields first: the references stay valid while no other is added.
    EditRare(RareField::kValue);
    ZelString& text = EditRare(RareField::kText);
    const ZelString& value = GetValue();
    uint32_t colour = GetPage() ? GetPage()->pageTextColor : 0;
    const bool explicitColour = GetOwnColor(u"color", colour);
    Markup inner = markup;
    GetInnerContent(inner);
    text = inner.ToString();
    // Variables are expanded before entities are decoded, so entities inside an inserted value are
    // decoded as well.
    ExpandVariables(text);
    DecodeEntities(text);
    if (!m_caption.IsEmpty()) text = m_caption;
    GetOwnAttribute(u"onclick", m_onclick);
    GetOwnAttribute(u"onchange", m_onchange);
    GetOwnAttribute(u"enquiry", m_enquiry);
    ZelString attribute;
    const int32_t inputMode =
        GetOwnAttribute(u"inputmode", attribute) == 0 ? ZelTextUtil::Atoi(attribute.GetBuffer()) : 0;
    if (GetOwnAttribute(u"maxlength", attribute) == 0) m_maxLength = ZelTextUtil::Atoi(attribute.GetBuffer());
    ZelString type;
    const bool typed = GetOwnAttribute(u"type", type) == 0;
    // An input without a type is a text field. Text and password fields show their value, so the
    // inner content read above is dropped for them.
    if (!typed || type == u"text") {
        m_kind = KIND_INPUT_TEXT;
        text = value;
        MakeEditBox(inputMode, colour, explicitColour);
    } else if (type == u"password") {
        m_kind = KIND_INPUT_PASSWORD;
        text = value;
        // A value from the markup is stored as it stands, not digested here, and the box gets six
        // asterisks in its place. Only SetValue and typing run Digest.
        if (GetOwnAttribute(u"attribute", attribute) == 0 && attribute == u"shacode") {
            m_digest = 1;
            if (!value.IsEmpty()) text = u"******";
        }
        MakeEditBox(inputMode, colour, explicitColour);
    } else if (type == u"checkbox" || type == u"radio") {
        const bool radio = type == u"radio";
        m_kind = radio ? KIND_INPUT_RADIO : KIND_INPUT_CHECKBOX;
        MakeCheckBox(radio, colour);
        ZelString check;
        // A bare name would also match the start of "checked".
        bool checked = TagText::HasAttribute(GetTagText(), u"check") && GetOwnAttribute(u"check", check) == 0
                           ? check == value
                           : TagText::HasAttribute(GetTagText(), u"checked");
        if (checked && m_control) {
            SetChecked(true);
            // Runs the same path as a user's press: it unticks the radios of this name already in
            // the form, so the last one marked checked wins, and it sends the onclick command.
            if (radio) OnCheck(0, 1, 0);
        }
    } else if (type == u"hidden") {
        m_kind = KIND_INPUT_HIDDEN;
    } else if (type == u"submit" || type == u"button") {
        const bool submit = type == u"submit";
        m_kind = submit ? KIND_INPUT_SUBMIT : KIND_INPUT_BUTTON;
        // The caption is the inner content, else the value, else a fixed word.
        if (text.IsEmpty()) text = value;
        if (text.IsEmpty()) text = submit ? u"Submit" : u"Button";
        if (!submit) {
            ZelString href;
            GetOwnAttribute(u"href", href);
            ResolveUrl(href);
            // Last: a new field moves the text and the value.
            Element::SetHref(href);
        }
        MakeButton(colour, explicitColour);
    } else if (type == u"reset") {
        m_kind = KIND_INPUT_RESET;
        if (text.IsEmpty()) text = value;
        if (text.IsEmpty()) text = u"Reset";
    } else if (type == u"file") {
        m_kind = KIND_INPUT_FILE;
        MakeFileField();
    }
    return 0;
}

void InputElement::FitButton() {
    auto* button = dynamic_cast<VekUCButton*>(m_control);
    VekKIVEngine* engine = GetPage() ? GetPage()->uiEngine.Get() : nullptr;
    ZelCanvas* canvas = engine ? engine->GetCanvas() : nullptr;
    if (!button || !canvas) return;
    // The canvas is shared, so its font is put back after measuring; the reference keeps the old
    // font alive in between. A caption 40 wide with paddings of 6 and 6 makes a button 52 wide,
    // and the height is kept.
    ZelRef<ZelFont> saved(canvas->GetFont());
    canvas->SetFont(button->GetFont(button->GetState()));
    ZelPoint text = canvas->GetTextSize(button->GetCaption());
    ZelRect padding = button->GetPadding();
    button->SetSize(ZelPoint(text.x + padding.left + padding.right, button->GetSize().y));
    canvas->SetFont(saved.Get());
}

// The tick lives in the control alone, so a check box or radio without one reads as unchecked and
// is not submitted.
int32_t InputElement::IsChecked() const {
    auto* box = dynamic_cast<CheckBox*>(m_control);
    return box ? box->IsChecked() : 0;
}

void InputElement::SetChecked(bool checked) {
    if (auto* box = dynamic_cast<CheckBox*>(m_control)) box->SetChecked(checked);
}

Element* InputElement::EnclosingForm() {
    for (Element* e = GetParent(); e; e = e->GetParent())
        if (e->GetKind() == KIND_FORM) return e;
    return nullptr;
}

// The 32-bit result becomes decimal text of at most ten digits: 255 gives "255".
ZelString InputElement::Digest(const ZelString& text) const {
    uint32_t digest = ZelSHACode::SHA(text.GetBuffer(), text.GetLength());
    return ZelString::FromUtf8String(std::to_string(digest));
}

// Without an enquiry text the answer is yes and no dialog opens. OnClick asks once for the command
// and again for the href, so a button with both can ask twice.
bool InputElement::Confirmed() { return m_enquiry.IsEmpty() || HostDialog::Ask(GetPage(), m_enquiry); }

// What setting a value means depends on the kind. Text is cut to the maximum length, where a
// negative maximum means no limit. A check box keeps its own value and is ticked when the given
// one equals it.
void InputElement::SetValue(const ZelString& value) {
    auto* box = dynamic_cast<VekUCEditBox*>(m_control);
    switch (m_kind) {
        case KIND_INPUT_TEXT:
            Element::SetValue(m_maxLength >= 0 ? value.Left(m_maxLength) : value);
            if (box) box->SetText(GetValue(), 1);
            break;
        case KIND_INPUT_PASSWORD:
            Element::SetValue(value);
            if (box) box->SetText(GetValue(), 1);
            // Comes after the box is filled: the box holds the plain text while the element keeps
            // the digest for submission.
            if (m_digest) Element::SetValue(Digest(GetValue()));
            break;
        case KIND_INPUT_CHECKBOX:
            SetChecked(value == GetValue());
            break;
        case KIND_INPUT_RADIO:
            if (Element* form = EnclosingForm()) {
                PtrList radios;
                form->FindByName(GetName(), radios, 0);
                for (int32_t i = 0; i < radios.GetCount(); ++i) {
                    auto* other = dynamic_cast<InputElement*>(static_cast<Element*>(radios.GetAt(i)));
                    // The value selects within the whole group: setting "b" on any of the radios
                    // a, b and c ticks b and unticks the others. Outside a form nothing changes.
                    if (other && other->m_kind == KIND_INPUT_RADIO) other->SetChecked(other->GetValue() == value);
                }
            }
            break;
        case KIND_PLAIN:
            break;
        default:
            Element::SetValue(value);
            break;
    }
}

int32_t InputElement::HandleEvent(uint32_t code, void* arg) {
    auto* command = static_cast<const ZelString*>(arg);
    // Only the browse command sent to a file field is handled here; it goes no further up.
    // Everything else takes the usual way.
    if (code != EVT_COMMAND || m_kind != KIND_INPUT_FILE || !command || *command != kBrowseCommand)
        return Element::HandleEvent(code, arg);
    AddRef();
    ZelString chosen = GetValue();
    // The dialog starts from the current path and writes the new one into chosen; a result of 0
    // leaves the field as it was.
    if (HostDialog::Request(GetPage(), MSG_REQ_OPEN_FILE, &m_fileList, reinterpret_cast<intptr_t>(&chosen), 0) != 0) {
        Element::SetValue(chosen);
        SetText(chosen);
        if (auto* field = dynamic_cast<InputElement*>(m_firstChild.Get()); field && field->m_control) field->SetValue(GetValue());
    }
    Release();
    return 0;
}

bool InputElement::Qualifies(int32_t flag) const {
    switch (m_kind) {
        case KIND_INPUT_CHECKBOX:
        case KIND_INPUT_RADIO: return IsChecked() != 0;
        // With two submit buttons in a form, only the pressed one adds its name and value to the
        // submission. Flag 0 takes both.
        case KIND_INPUT_SUBMIT: return flag == 0 || m_clicked;
        default: return true;
    }
}

int32_t InputElement::FindByName(const ZelString& name, PtrList& list, int32_t flag) {
    if (GetName() == name && (flag == 0 || Qualifies(1))) list.Add(this);
    for (Element* child = m_firstChild; child; child = child->GetNext()) child->FindByName(name, list, flag);
    return list.GetCount();
}

int32_t InputElement::CollectNamed(PtrList& list, int32_t flag) {
    // The children of a file field are made without a name, so the field itself is listed once and
    // its parts are not.
    if (!GetName().IsEmpty() && Qualifies(flag)) list.Add(this);
    for (Element* child = m_firstChild; child; child = child->GetNext()) child->CollectNamed(list, flag);
    return list.GetCount();
}

int32_t InputElement::OnClick(int32_t, int32_t state, intptr_t) {
    // What the button sends may replace the page and release this element.
    AddRef();
    // Cleared before the command goes out and tested after it, so a stop noted while the command
    // runs keeps the href from opening.
    m_stopped = 0;
    if (state == 1 && m_kind == KIND_INPUT_SUBMIT) {
        if (Confirmed()) {
            // Set before the request is sent, because the form collects its fields while handling
            // it and Qualifies reads this flag.
            m_clicked = 1;
            SendEvent(EVT_NAVIGATE_REQUEST, nullptr);
        }
    } else if (state == 1 && m_kind == KIND_INPUT_BUTTON) {
        // Copies: the root fills "$" references in what it is given.
        if (!m_onclick.IsEmpty() && Confirmed()) {
            ZelString command(m_onclick);
            SendEvent(EVT_COMMAND, &command);
        }
        if (!m_stopped && !GetHref().IsEmpty() && Confirmed()) {
            ZelString url(GetHref());
            SendEvent(EVT_NAVIGATE_URL, &url);
        }
    } else if (state != 1 && GetView() && m_control) {
        GetView()->FocusNode(m_control);
    }
    Release();
    return 0;
}

int32_t InputElement::OnEditSelect(VekUCEditBox*, int32_t state) {
    if (state != 2 && GetView() && m_control) GetView()->FocusNode(m_control);
    return 0;
}

int32_t InputElement::OnEditChange(VekUCEditBox* box) {
    AddRef();
    if (m_kind == KIND_INPUT_TEXT && box) {
        ZelString typed = box->GetText();
        if (m_maxLength >= 0 && typed.GetLength() > m_maxLength) typed = typed.Left(m_maxLength);
        // Only a real difference is stored and reported through onchange; repeated notices with
        // the same text send nothing.
        if (typed != GetValue()) {
            Element::SetValue(typed);
            SetText(typed);
            box->SetText(GetValue(), 0);
            Element* parent = GetParent();
            // Hands the typed path to the file field, whose SetValue just stores it and does not
            // write back to this box.
            if (parent && parent->GetKind() == KIND_INPUT_FILE) parent->SetValue(GetValue());
            if (!m_onchange.IsEmpty()) {
                ZelString change(m_onchange);
                SendEvent(EVT_CHANGE, &change);
            }
        } else {
            // Still needed when nothing changed: with a limit of 4 and the value "abcd", typing
            // "abcde" is cut back to "abcd", and the box must lose the extra letter.
            box->SetText(GetValue(), 0);
        }
    } else if (m_kind == KIND_INPUT_PASSWORD && box) {
        SetText(box->GetText());
        // The text keeps what was typed and the value gets the digest, recomputed from the full
        // text at each change.
        Element::SetValue(m_digest ? Digest(GetText()) : GetText());
    }
    Release();
    return 0;
}

int32_t InputElement::OnCheck(int32_t, int32_t state, intptr_t) {
    if (state == 0) {
        if (GetView() && m_control) GetView()->FocusNode(m_control);
        return 0;
    }
    AddRef();
    if (m_kind == KIND_INPUT_RADIO && IsChecked()) {
        if (Element* form = EnclosingForm()) {
            PtrList checked;
            // Flag 1 lists only the ticked ones, so the loop unticks the earlier choice and leaves
            // this radio alone. This comes before onclick, so a handler of the command finds one
            // radio ticked.
            form->FindByName(GetName(), checked, 1);
            for (int32_t i = 0; i < checked.GetCount(); ++i) {
                auto* other = dynamic_cast<InputElement*>(static_cast<Element*>(checked.GetAt(i)));
                if (other && other != this && other->m_kind == KIND_INPUT_RADIO) other->SetChecked(false);
            }
        }
    }
    if (!m_onclick.IsEmpty()) {
        ZelString command(m_onclick);
        SendEvent(EVT_COMMAND, &command);
    }
    Release();
    return 0;
}
