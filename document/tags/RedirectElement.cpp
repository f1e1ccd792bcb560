#include "document/tags/RedirectElement.h"

#include "core/host/EventCodes.h"

Element* RedirectElement::Create() { return new RedirectElement(); }

int32_t RedirectElement::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    if (m_href.IsEmpty()) return 0;
    ZelString url(m_href);
    SendEvent(EVT_REDIRECT, &url);
    return 0;
}
