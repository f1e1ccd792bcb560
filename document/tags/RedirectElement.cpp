/*
 * Passes a copy of the href to the host, so a handler's changes leave the field alone.
 */
#include "document/tags/RedirectElement.h"

#include "core/host/EventCodes.h"

Element* RedirectElement::Create() { return new RedirectElement(); }

int32_t RedirectElement::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    if (GetHref().IsEmpty()) return 0;
    ZelString url(GetHref());
    SendEvent(EVT_REDIRECT, &url);
    return 0;
}
