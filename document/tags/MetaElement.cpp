#include "document/tags/MetaElement.h"

#include "core/host/EventCodes.h"
#include "zelcore/ZelStrings.h"

Element* MetaElement::Create() { return new MetaElement(); }

int32_t MetaElement::ParseTag(const Markup& markup) {
    ZelString tag;
    GetTagName(markup, tag, 1);
    Rare& rare = EditRare();
    GetAttribute(tag, u"name", rare.name);
    if (rare.name.IsEmpty()) GetAttribute(tag, u"http-equiv", rare.name);
    GetAttribute(tag, u"content", rare.value);
    ZelStrings pair;
    pair.Add(rare.name);
    pair.Add(rare.value);
    SendEvent(EVT_META, &pair);
    return 0;
}
