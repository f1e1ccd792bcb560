#pragma once
#include <cstdint>
#include <vector>

#include "document/Element.h"

class CardElement;

// The root of a WML deck: its cards, one of them shown at a time (the one
// the URL's fragment names, else the first). A navigation to "#id" from
// inside the deck shows that card and names it in the current URL's
// fragment, without a request; everything else goes on to the control.
class WmlElement : public Element {
public:
    // Entry actions that lead into further cards stop at this depth (two
    // cards naming each other would go on for ever).
    static constexpr int32_t kMaxEntryDepth = 8;

    static Element* Create();

    // Destroys the element tree, then closes the shown card's form.
    void Free() override;
    void Releasei() override { delete this; }
    void DestroyChildren() override;
    // The shown card's view.
    VekUCNode* GetNode() override;
    // Takes the whole page text; 1 when the deck has no card.
    int32_t ParseTag(const Markup& markup) override;
    int32_t SendEvent(uint32_t code, void* arg) override;

    // The card's index.
    int32_t AddCard(CardElement* card);
    // The card whose id is id (the first card when none is, focusing the
    // element the page's fragment names).
    void ShowCard(const ZelString& id);
    void ShowCardAt(int32_t index);
    int32_t GetCurrentCard() const { return m_current; }
    bool IsShown(const CardElement* card) const {
        return m_current >= 0 && m_cards[size_t(m_current)] == card;
    }

private:
    WmlElement() { m_kind = KIND_WML; }
    ~WmlElement() override = default;

    std::vector<CardElement*> m_cards;  // the tree owns them
    int32_t m_current = -1;
    int32_t m_entryDepth = 0;
};
