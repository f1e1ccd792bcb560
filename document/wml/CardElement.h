#pragma once
#include <cstdint>

#include "document/Element.h"
#include "view/PageView.h"
#include "zelcore/ZelRef.h"

class WmlElement;

// The element of "card": one screen of a deck, with a page view of its own
// that the deck shows and closes as it moves between cards. Entering the
// card runs its entry action: the onenterforward URL or "#card", else the
// go of its first onevent of that type.
class CardElement : public Element {
public:
    static Element* Create();

    // Releases the view (its elements are gone by then).
    void Free() override;
    void Releasei() override { delete this; }
    int32_t ParseTag(const Markup& markup) override;
    // The focus of a card that is not shown is not told on.
    int32_t HandleEvent(uint32_t code, void* arg) override;

    // Places the view where the control is and, when the control's size
    // changed since, lays it out for the size it has now.
    void Place();
    void OnEnter();

private:
    CardElement() { m_kind = KIND_CARD; }
    ~CardElement() override = default;

    ZelRef<PageView> m_ownView;  // the card's view, when there is a UI engine
    ZelString m_onEnterForward;
    WmlElement* m_deck = nullptr;  // the nearest wml above; not owned
};
