#include "document/wml/AnchorElement.h"

#include "core/host/EventCodes.h"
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
    const auto* command = static_cast<const ZelString*>(arg);
    if (code != EVT_COMMAND || !command || *command != kCommand) return Element::HandleEvent(code, arg);
    // The request may replace the page and release this element.
    AddRef();
    int32_t result = GoElement::SendFirst(*this, m_firstChild ? m_firstChild->GetFirstChild() : nullptr);
    Release();
    return result;
}
