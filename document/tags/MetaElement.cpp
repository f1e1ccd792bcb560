/*
 * Reads the pair straight from the tag, without the base class's parsing, and sends it with the
 * name first and the content second, even when either is empty.
 */
#include "document/tags/MetaElement.h"

#include "core/host/EventCodes.h"
#include "zelcore/ZelStrings.h"

Element* MetaElement::Create() { return new MetaElement(); }

int32_t MetaElement::ParseTag(const Markup& markup) {
    ZelString tag;
    GetTagName(markup, tag, 1);
    ZelString& name = EditRare(RareField::kName);
    GetAttribute(tag, u"name", name);
    if (name.IsEmpty()) GetAttribute(tag, u"http-equiv", name);
    GetAttribute(tag, u"content", EditRare(RareField::kValue));
    ZelStrings pair;
    pair.Add(GetName());
    pair.Add(GetValue());
    SendEvent(EVT_META, &pair);
    return 0;
}
