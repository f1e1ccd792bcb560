#include "document/tags/MetaElement.h"

#include "core/host/EventCodes.h"
#include "zelcore/ZelStrings.h"

Element* MetaElement::Create() { return new MetaElement(); }

int32_t MetaElement::ParseTag(const Markup& markup) {
    ZelString tag;
    GetTagName(markup, tag, 1);
    GetAttribute(tag, u"name", m_name);
    if (m_name.IsEmpty()) GetAttribute(tag, u"http-equiv", m_name);
    GetAttribute(tag, u"content", m_value);
    ZelStrings pair;
    pair.Add(m_name);
    pair.Add(m_value);
    SendEvent(EVT_META, &pair);
    return 0;
}
