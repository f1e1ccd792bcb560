/*
 * Shows a drop-down choice as a button whose caption is the chosen option, and opens the host's
 * list picker when it is released. ParseTag makes the button first, then gathers the options and
 * settles the selection. m_selected indexes m_options, and the element's value and text follow it,
 * both after parsing and after each new choice.
 */
#include "document/tags/SelectElement.h"

#include <algorithm>

#include "core/host/EventCodes.h"
#include "core/host/HostUi.h"
#include "core/host/SkinFrames.h"
#include "document/HostDialog.h"
#include "document/Markup.h"
#include "document/MarkupBuffer.h"
#include "document/PageContext.h"
#include "document/TagText.h"
#include "vekstdui/VekKIV3x3Item.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekKIVFrame.h"
#include "vekstdui/VekUCButton.h"
#include "view/PageView.h"
#include "zelcore/ZelFont.h"
#include "zelcore/ZelStrings.h"

namespace {
bool EndsName(char c) { return c == 0 || c == ' ' || c == '>' || c == '/' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

Element* SelectElement::Create() { return new SelectElement(); }

// The button is told to forget this listener before the pointer is dropped, so a later click
// cannot reach a released element.
void SelectElement::Free() {
    Element::Free();
    if (m_button) m_button->SetClickListener(nullptr);
    m_button = nullptr;
}

VekUCNode* SelectElement::GetNode() { return m_button; }

int32_t SelectElement::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    GetOwnAttribute(u"onchange", m_onchange);
    uint32_t colour = GetPage() ? GetPage()->pageTextColor : 0;
    VekKIVEngine* engine = GetPage() ? GetPage()->uiEngine.Get() : nullptr;
    VekKIVFrame* frame = engine ? engine->FindFrameByKey(FRAME_SELECT) : nullptr;
    if (frame) {
        frame->pos = ZelPoint(0, 0);
        m_button = VekUCButton::Create(engine, frame);
    }
    if (m_button) {
        const bool explicitColour = GetOwnColor(u"color", colour);
        ZelPoint size = m_button->GetSize();
        m_button->SetSize(ZelPoint(GetOwnSize(u"width", size.x), size.y));
        m_button->SetMode(VekUCNode::kMode3x3);
        m_button->SetClickListener(this);
        if (explicitColour)
            for (int32_t state = 0; state < VekUCButton::kStates; ++state) m_button->SetCaptionColor(state, colour);
        // Without a view, or when the view refuses the button, it is released and forgotten; the
        // options are still read and the value still set.
        if (!GetView() || GetView()->AddInline(m_button) != 0) {
            m_button->Release();
            m_button = nullptr;
        } else {
            GetView()->AddFocusEntry(m_button, this, nullptr, nullptr);
        }
    }
    Markup inner = markup;
    GetInnerContent(inner);
    ParseContent(inner);
    // The first option is the fallback when none was marked. A value the element already has then
    // overrides the mark: with options a, b, c, b marked and the value c, the selection moves from
    // 1 to 2. Without a match it stays.
    if (m_selected < 0 && !m_options.empty()) m_selected = 0;
    for (size_t i = 0; i < m_options.size(); ++i) {
        if (m_options[i].value == GetValue()) {
            m_selected = int32_t(i);
            break;
        }
    }
    if (!m_options.empty()) {
        SetValue(m_options[size_t(m_selected)].value);
        SetText(m_options[size_t(m_selected)].caption);
    }
    ShowChoice();
    return 0;
}

int32_t SelectElement::ParseContent(const Markup& markup) { return ReadOptions(markup, 0); }

// Text between tags is never kept; so no "&" in it can hide the option that
// follows.
int32_t SelectElement::ReadOptions(const Markup& markup, int32_t depth) {
    Markup rest = markup;
    bool tagSeen = false;
    while (!rest.IsEmpty()) {
        int32_t lt = rest.Find('<');
        if (lt < 0) break;
        rest = rest.Mid(lt);
        int32_t n = 1;
        while (!EndsName(rest.At(n))) ++n;
        ZelString name = rest.Mid(1, n - 1).ToString();
        // Closing tags and "!" constructs are not elements here: stepping past the "<" lets the
        // search go on to the next one.
        if (name.IsEmpty() || *name.GetAt(0) == u'/' || *name.GetAt(0) == u'!') {
            rest = rest.Mid(1);
            continue;
        }
        tagSeen = true;
        int32_t end = FindElementEnd(rest, name);
        // An element whose end isn't found takes all the remaining text, which also guarantees
        // that the loop moves forward.
        if (end <= 0 || end > rest.GetLength()) end = rest.GetLength();
        Markup element = rest.Mid(0, end);
        rest = rest.Mid(end);
        ZelString tag;
        GetTagName(element, tag, 1);
        Markup inner = element;
        GetInnerContent(inner);
        if (name == u"option") {
            Option option;
            GetAttribute(tag, u"value", option.value);
            option.caption = inner.ToString();
            ExpandVariables(option.caption);
            DecodeEntities(option.caption);
            if (TagText::HasAttribute(std::u16string_view(tag.GetBuffer(), size_t(tag.GetLength())), u"checked"))
                m_selected = int32_t(m_options.size());
            m_options.push_back(option);
        } else if (name == u"dyna" && depth < kMaxDynaDepth) {
            // The request goes out as content, then key, and the answer is read from the first
            // place of the same list. Its options join m_options at this point in the order, and
            // the depth limit stops answers that keep containing further requests.
            ZelStrings ask;
            ZelString content = inner.ToString();
            ExpandVariables(content);
            ZelString key;
            GetAttribute(tag, u"key", key);
            ask.Add(content);
            ask.Add(key);
            SendEvent(EVT_GET_VARIABLE, &ask);
            MarkupBuffer answer(ask.GetCount() > 0 ? *ask.GetAt(0) : ZelString());
            ReadOptions(answer, depth + 1);
        }
    }
    return tagSeen ? 0 : -1;
}

// Cuts characters off the end until the text fits between the side parts of the button's image. A
// button 100 wide with sides of 10 each leaves 80, so a caption 95 wide is shortened until it
// measures 80 or less.
void SelectElement::FitCaption(ZelString& caption) {
    if (!m_button) return;
    const int32_t state = m_button->GetState();
    ZelFont* font = m_button->GetFont(state);
    if (!font) return;
    VekKIV3x3Item* item = m_button->Get3x3(state);
    const int64_t room = int64_t(m_button->GetSize().x) - (item ? item->GetLeft() + item->GetRight() : 0);
    while (!caption.IsEmpty() && font->GetTextSize(caption).x > room) caption = caption.Left(caption.GetLength() - 1);
}

void SelectElement::ShowChoice() {
    if (!m_button) return;
    // A copy is trimmed, so the element's text keeps the full caption.
    ZelString caption = GetText();
    FitCaption(caption);
    m_button->SetCaption(caption);
}

int32_t SelectElement::OnClick(int32_t, int32_t state, intptr_t) {
    AddRef();
    if (state == 0) {
        if (GetView() && m_button) GetView()->FocusNode(m_button);
    } else {
        ZelStrings list;
        // The title leads the list, but the answer counts options only: 0 means the first option,
        // not the title.
        list.Add(GetTitle());
        for (const Option& option : m_options) list.Add(option.caption);
        int32_t chosen = HostDialog::Request(GetPage(), MSG_REQ_LIST_PICKER, &list, m_selected, -1);
        // A cancelled picker, an index out of range or the same option again changes nothing and
        // sends no change event.
        if (chosen >= 0 && chosen < int32_t(m_options.size()) && chosen != m_selected) {
            m_selected = chosen;
            SetValue(m_options[size_t(chosen)].value);
            SetText(m_options[size_t(chosen)].caption);
            ShowChoice();
            if (!m_onchange.IsEmpty()) {
                ZelString change(m_onchange);
                SendEvent(EVT_CHANGE, &change);
            }
        }
    }
    Release();
    return 0;
}
