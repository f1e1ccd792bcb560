/*
 * Runs a deck: parses the cards, shows one at a time in the control, and handles moves between
 * them. Cards register themselves through AddCard while the content is parsed, and only then does
 * ParseTag choose the first one to show. The deck's own view is that of the shown card, so every
 * switch goes through ShowCardAt, which keeps the view, the current index and the form in step.
 * Navigation from inside the deck arrives at SendEvent, which keeps "#" targets here and hands on
 * the rest.
 */
#include "document/wml/WmlElement.h"

#include "core/UiMessageListener.h"
#include "core/host/EventCodes.h"
#include "core/host/PageRequest.h"
#include "document/Markup.h"
#include "document/PageContext.h"
#include "document/wml/CardElement.h"
#include "vekstdui/VekKIVEngine.h"
#include "view/PageView.h"

Element* WmlElement::Create() { return new WmlElement(); }

void WmlElement::Free() {
    Element::Free();
    if (m_firstChild) m_firstChild->DestroySiblings();
    m_firstChild = nullptr;
    m_cards.clear();
    if (PageView* view = GetView()) {
        if (VekKIVEngine* engine = view->GetEngine()) engine->CloseForm(view);
        SetView(nullptr);
    }
}

VekUCNode* WmlElement::GetNode() { return GetView(); }

void WmlElement::DestroyChildren() {
    // The list does not own the cards, so it is emptied before they are destroyed and holds no
    // dangling pointers.
    m_cards.clear();
    Element::DestroyChildren();
}

int32_t WmlElement::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    Markup inner = markup;
    GetInnerContent(inner);
    ParseContent(inner);
    PageContext* page = GetPage();
    if (m_cards.empty() || !page) return 1;
    const ZelString& url = page->request.url;
    int32_t hash = url.ReverseFind(u"#");
    // "deck#b" gives the fragment "b"; a URL without "#" leaves the page's fragment as it was.
    if (hash >= 0) page->fragment = url.Mid(hash + 1, ZelString::kRest);
    // A copy is passed because ShowCard reads its id again after the card is entered, when the
    // entry action may have changed the page.
    ShowCard(ZelString(page->fragment));
    return 0;
}

int32_t WmlElement::AddCard(CardElement* card) {
    m_cards.push_back(card);
    return int32_t(m_cards.size()) - 1;
}

void WmlElement::ShowCard(const ZelString& id) {
    if (!id.IsEmpty()) {
        for (size_t i = 0; i < m_cards.size(); ++i) {
            ZelString cardId;
            if (m_cards[i]->GetOwnAttribute(u"id", cardId) != 0 || cardId != id) continue;
            // Named before the card is entered: its entry action may move on
            // to another card, or replace the page and its request.
            ZelString& url = GetPage()->request.url;
            int32_t hash = url.Find(u"#");
            // Moving to "b" turns "deck#a" into "deck#b", and "deck" into "deck#b".
            if (hash >= 0) url = url.Left(hash + 1) + id;
            else url += ZelString(u"#") + id;
            ShowCardAt(int32_t(i));
            return;
        }
    }
    ShowCardAt(0);
    // Reached when the id names no card. If the first card's entry action has moved on to another
    // card, the focus is left alone.
    if (id.IsEmpty() || m_current != 0 || !GetView() || GetPage()->fragment.IsEmpty()) return;
    Element* found = FindFirstByName(GetPage()->fragment);
    if (VekUCNode* node = found ? found->GetNode() : nullptr) GetView()->FocusNode(node);
}

void WmlElement::ShowCardAt(int32_t index) {
    if (index < 0 || index >= int32_t(m_cards.size())) return;
    CardElement* card = m_cards[size_t(index)];
    // The entry action may replace the page, which lets go of the deck.
    AddRef();
    card->AddRef();
    // No card is shown while the views change: what their layout tells of
    // the focus is not the host's to hear.
    m_current = -1;
    VekKIVEngine* engine = GetPage() ? GetPage()->uiEngine.Get() : nullptr;
    if (GetView() && engine) engine->CloseForm(GetView());
    SetView(card->GetView());
    // Placed before the form is shown, so that a card laid out for an older control size first
    // appears at the present one.
    if (GetView() && engine) card->Place();
    // Set before the form is shown, so that focus events from here on pass the card's own filter.
    m_current = index;
    if (GetView() && engine) {
        engine->ShowForm(GetView());
        if (ElementInterface* focused = GetView()->GetFocusedElement()) focused->HandleEvent(EVT_FOCUS_IN, nullptr);
    }
    if (GetPage()) GetPage()->title = card->GetTitle();
    // OnEnter can come back into this method. At the limit the card is still shown and only its
    // entry action is skipped: after eight nested actions, the ninth card stays.
    if (m_entryDepth < kMaxEntryDepth) {
        ++m_entryDepth;
        card->OnEnter();
        --m_entryDepth;
    }
    card->Release();
    Release();
}

int32_t WmlElement::SendEvent(uint32_t code, void* arg) {
    if (code == EVT_NAVIGATE_URL || code == EVT_NAVIGATE_REQUEST) {
        if (!arg) return 0;
        // The two events carry different argument types, a string and a request, so the code
        // decides how arg is read.
        const ZelString& url =
            code == EVT_NAVIGATE_URL ? *static_cast<const ZelString*>(arg) : static_cast<PageRequest*>(arg)->url;
        // Such a target does not reach the handler even when no card has the id. A request for
        // "#b" with query pairs reads "?n=v#b" by now and does go on.
        if (!url.IsEmpty() && *url.GetAt(0) == u'#') {
            ShowCard(url.Mid(1, ZelString::kRest));
            return 0;
        }
    }
    // Held across the call, since the handler may replace the page and with it this deck.
    AddRef();
    UiMessageListener* handler = GetHandler();
    int32_t result = handler ? handler->OnUiMessage(code, arg) : 0;
    Release();
    return result;
}
