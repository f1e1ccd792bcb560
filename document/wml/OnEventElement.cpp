/*
 * Parses the content of an onevent into children, among which the card looks for a go on entry.
 */
#include "document/wml/OnEventElement.h"

#include "document/Markup.h"

Element* OnEventElement::Create() { return new OnEventElement(); }

int32_t OnEventElement::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    Markup inner = markup;
    GetInnerContent(inner);
    ParseContent(inner);
    return 0;
}
