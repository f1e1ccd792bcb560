/*
 * Shows a do as a generated break and button followed by the do's own content, and answers the
 * button's command with the request of the first go among its children.
 */
#include "document/wml/DoElement.h"

#include "document/Markup.h"
#include "document/MarkupBuffer.h"
#include "document/wml/GoElement.h"

namespace {
// The label as a quoted attribute value that reads back as written.
ZelString Quoted(const ZelString& text) {
    // The ampersand is escaped along with the quote; otherwise a label that spells out an entity
    // would come back decoded.
    ZelString out(u"\"");
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        char16_t unit = *text.GetAt(i);
        if (unit == u'&') out += u"&amp;";
        else if (unit == u'"') out += u"&quot;";
        else out += unit;
    }
    return out + u"\"";
}
}  // namespace

Element* DoElement::Create() { return new DoElement(); }

int32_t DoElement::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    ZelString button(u"<br></br><input type=button");
    ZelString label;
    if (GetOwnAttribute(u"label", label) == 0) button += ZelString(u" value=") + Quoted(label);
    button += ZelString(u" onclick=") + kCommand + u"></input>";
    ParseContent(MarkupBuffer(button));
    Markup inner = markup;
    GetInnerContent(inner);
    ParseContent(inner);
    return 0;
}

int32_t DoElement::HandleEvent(uint32_t code, void* arg) {
    if (!GoElement::IsCommand(code, arg, kCommand)) return Element::HandleEvent(code, arg);
    // The generated elements and the go are children of the same do, so the search simply passes
    // over whatever is not a go.
    return GoElement::SendFirst(*this, m_firstChild);
}
