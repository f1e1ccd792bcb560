/*
 * Builds one card of a deck: a page view of its own, the content parsed into it, and the action
 * run on entry. ParseTag finds the deck, makes the view, parses and lays out the content, then
 * registers the card. The deck later calls Place and OnEnter each time it shows the card. Without
 * a UI engine the card has no view, but it is still parsed and registered.
 */
#include "document/wml/CardElement.h"

#include "core/PageOwner.h"
#include "core/host/EventCodes.h"
#include "document/Markup.h"
#include "document/PageContext.h"
#include "document/wml/GoElement.h"
#include "document/wml/WmlElement.h"
#include "vekstdui/VekKIVEngine.h"

namespace {
// Style bits of the owning control.
constexpr int32_t kStyleVScrollBar = 1;
constexpr int32_t kStyleKeyScroll = 2;
}  // namespace

Element* CardElement::Create() { return new CardElement(); }

void CardElement::Free() {
    Element::Free();
    m_ownView.Reset();
    SetView(nullptr);
}

int32_t CardElement::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    // The search ends at the nearest wml because the loop also tests m_deck. Outside a deck m_deck
    // stays null, and the later steps that need it are skipped.
    for (Element* up = GetParent(); up && !m_deck; up = up->GetParent())
        if (up->GetKind() == KIND_WML) m_deck = static_cast<WmlElement*>(up);
    PageContext* page = GetPage();
    VekKIVEngine* engine = page ? page->uiEngine.Get() : nullptr;
    SetView(nullptr);
    if (engine) {
        m_ownView = ZelRef<PageView>::Adopt(PageView::Create(engine));
        PageView* view = m_ownView.Get();
        SetView(view);
        view->SetEnabled(1);
        view->SetVisible(1);
        PageOwner* owner = page->owner;
        int32_t style = owner ? owner->GetStyle() : 0;
        bool bar = (style & kStyleVScrollBar) || markup.Find("<wml ") >= 0 || markup.Find("<wml>") >= 0;
        view->ShowVScrollBar(bar ? 1 : 0);
        view->SetKeyScroll((style & kStyleKeyScroll) ? 1 : 0);
        if (owner) {
            ZelPoint pos, size;
            owner->GetPlacement(pos, size);
            view->SetSize(size);
        }
    }
    if (page) {
        // Set before the content is parsed, so that the card's children start from the default
        // colours whatever the page fields held before.
        page->pageBackgroundColor = page->defaultBackgroundColor;
        page->pageTextColor = page->defaultTextColor;
        page->pageLinkColor = page->defaultLinkColor;
    }
    // Relative like an href ("#card" stays as it is).
    if (GetOwnAttribute(u"onenterforward", m_onEnterForward) == 0) ResolveUrl(m_onEnterForward);
    Markup inner = markup;
    GetInnerContent(inner);
    ParseContent(inner);
    if (GetView()) GetView()->Reflow();
    if (m_deck) m_deck->AddCard(this);
    return 0;
}

int32_t CardElement::HandleEvent(uint32_t code, void* arg) {
    // The deck shows no card while it swaps views, so focus events raised by that layout end here.
    // An event without an argument is passed on in either case.
    if ((code == EVT_FOCUS_IN || code == EVT_FOCUS_OUT) && arg && m_deck && !m_deck->IsShown(this)) return 0;
    return Element::HandleEvent(code, arg);
}

void CardElement::Place() {
    PageContext* page = GetPage();
    PageOwner* owner = page ? page->owner : nullptr;
    PageView* view = GetView();
    if (!view || !owner) return;
    ZelPoint pos, size;
    owner->GetPlacement(pos, size);
    view->SetPos(pos);
    // The position is set every time, but the costly new layout is done only when the size
    // differs.
    if (view->GetSize() == size) return;
    view->SetSize(size);
    // The rows take the new width; the reflow moves what no longer fits on.
    ZelPoint client;
    view->GetClientSize(&client);
    for (VekUCNode* row = view->GetFirstChild(); row; row = row->GetNext())
        row->SetSize(ZelPoint(client.x, row->GetSize().y));
    view->Reflow();
}

void CardElement::OnEnter() {
    if (!m_onEnterForward.IsEmpty()) {
        // The attribute takes precedence over an onevent child. "#b" asks the deck for card "b"
        // directly, any other URL is sent as a navigation, and a "#" target outside a deck does
        // nothing.
        if (*m_onEnterForward.GetAt(0) != u'#') {
            ZelString url(m_onEnterForward);
            SendEvent(EVT_NAVIGATE_URL, &url);
        } else if (m_deck) {
            m_deck->ShowCard(m_onEnterForward.Mid(1, ZelString::kRest));
        }
        return;
    }
    for (Element* child = m_firstChild; child; child = child->GetNext()) {
        ZelString type;
        if (child->GetKind() != KIND_ONEVENT || child->GetOwnAttribute(u"type", type) != 0) continue;
        if (type.ToLower() != u"onenterforward") continue;
        // Only the first onevent of this type counts: the loop ends here even when it holds no go.
        GoElement::SendFirst(*this, child->GetFirstChild());
        return;
    }
}
