#pragma once
#include <cstdint>

#include "document/Element.h"

struct PageRequest;

// The element of "go": a target (its href), a method, and the post fields
// that are its children. It builds the request that an anchor, a do or a
// card's event sends.
class GoElement : public Element {
public:
    static Element* Create();

    void Releasei() override { delete this; }
    int32_t ParseTag(const Markup& markup) override;

    // The URL and method into request, and, inside a card, the post fields'
    // pairs (name=value, both URL-encoded, joined with "&"): the body of a
    // POST, else a query before the URL's fragment. "$name", "$(name)" and
    // "$(name:conversion)" take the value of the card's first input, select
    // or text area of that name (nothing when there is none). -1 outside a
    // card, with the URL and method set all the same.
    int32_t BuildRequest(PageRequest& request);
    // Sends, from sender, the request of the first go among first and its
    // next siblings as EVT_NAVIGATE_REQUEST; the answer, or 0 without a go.
    // The sender is held across the request, which may replace the page.
    static int32_t SendFirst(Element& sender, Element* first);
    // Whether code and arg are the command text command.
    static bool IsCommand(uint32_t code, void* arg, const char16_t* command);

private:
    GoElement() { m_kind = KIND_GO; }
    ~GoElement() override = default;

    // The value a post field sends: a reference's value, or the field's own.
    ZelString FieldValue(Element& card, const ZelString& value);

    int32_t m_post = 0;
};
