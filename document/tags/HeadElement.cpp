/*
 * Parses the head's content, then sends EVT_META with no data if none passed through HandleEvent
 * meanwhile. The flag is therefore tested only after ParseContent has returned.
 */
#include "document/tags/HeadElement.h"

#include "core/host/EventCodes.h"
#include "document/Markup.h"

HeadElement::HeadElement() { m_kind = KIND_HEAD; }

Element* HeadElement::Create() { return new HeadElement(); }

int32_t HeadElement::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    Markup inner = markup;
    GetInnerContent(inner);
    ParseContent(inner);
    if (!m_metaSeen) SendEvent(EVT_META, nullptr);
    return 0;
}

int32_t HeadElement::HandleEvent(uint32_t code, void* arg) {
    if (code == EVT_META) m_metaSeen = 1;
    return Element::HandleEvent(code, arg);
}
