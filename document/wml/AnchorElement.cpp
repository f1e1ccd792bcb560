/*
 * Wraps an anchor's content in one generated link and answers that link's command with the request
 * of the first go inside it.
 */
#include "document/wml/AnchorElement.h"

#include "document/Markup.h"
#include "document/MarkupBuffer.h"
#include "document/wml/GoElement.h"

Element* AnchorElement::Create() { return new AnchorElement(); }

int32_t AnchorElement::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    Markup inner = markup;
    GetInnerContent(inner);
    // One link child holds the content, the go with it.
    MarkupBuffer link(ZelString(u"<a onclick=") + kCommand + u">" + inner.ToString() + u"</a>");
    ParseContent(link);
    return 0;
}

int32_t AnchorElement::HandleEvent(uint32_t code, void* arg) {
    if (!GoElement::IsCommand(code, arg, kCommand)) return Element::HandleEvent(code, arg);
    // The go lies one level down, under the generated link; when there is no link the search
    // starts from null and returns 0.
    return GoElement::SendFirst(*this, m_firstChild ? m_firstChild->GetFirstChild() : nullptr);
}
