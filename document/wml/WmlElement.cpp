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
    if (m_view) {
        if (VekKIVEngine* engine = m_view->GetEngine()) engine->CloseForm(m_view);
        m_view = nullptr;
    }
}

VekUCNode* WmlElement::GetNode() { return m_view; }

void WmlElement::DestroyChildren() {
    m_cards.clear();
    Element::DestroyChildren();
}

int32_t WmlElement::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    Markup inner = markup;
    GetInnerContent(inner);
    ParseContent(inner);
    if (m_cards.empty() || !m_page) return 1;
    const ZelString& url = m_page->request.url;
    int32_t hash = url.ReverseFind(u"#");
    if (hash >= 0) m_page->fragment = url.Mid(hash + 1, ZelString::kRest);
    ShowCard(ZelString(m_page->fragment));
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
            ZelString& url = m_page->request.url;
            int32_t hash = url.Find(u"#");
            if (hash >= 0) url = url.Left(hash + 1) + id;
            else url += ZelString(u"#") + id;
            ShowCardAt(int32_t(i));
            return;
        }
    }
    ShowCardAt(0);
    if (id.IsEmpty() || m_current != 0 || !m_view || m_page->fragment.IsEmpty()) return;
    Element* found = FindFirstByName(m_page->fragment);
    if (VekUCNode* node = found ? found->GetNode() : nullptr) m_view->FocusNode(node);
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
    VekKIVEngine* engine = m_page ? m_page->uiEngine.Get() : nullptr;
    if (m_view && engine) engine->CloseForm(m_view);
    m_view = card->GetView();
    if (m_view && engine) card->Place();
    m_current = index;
    if (m_view && engine) {
        engine->ShowForm(m_view);
        if (ElementInterface* focused = m_view->GetFocusedElement()) focused->HandleEvent(EVT_FOCUS_IN, nullptr);
    }
    if (m_page) m_page->title = card->GetTitle();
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
        const ZelString& url =
            code == EVT_NAVIGATE_URL ? *static_cast<const ZelString*>(arg) : static_cast<PageRequest*>(arg)->url;
        if (!url.IsEmpty() && *url.GetAt(0) == u'#') {
            ShowCard(url.Mid(1, ZelString::kRest));
            return 0;
        }
    }
    AddRef();
    UiMessageListener* handler = GetHandler();
    int32_t result = handler ? handler->OnUiMessage(code, arg) : 0;
    Release();
    return result;
}
