#include "document/tags/TablePartElement.h"

#include "document/Markup.h"
#include "document/PageContext.h"

bool TablePartElement::IsInTable() const {
    for (Element* e = m_parent; e; e = e->GetParent())
        if (e->GetKind() == KIND_TABLE) return true;
    return false;
}

int32_t TablePartElement::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    if (!IsInTable()) return 0;
    Markup inner = markup;
    GetInnerContent(inner);
    VekKIVEngine* engine = m_page ? m_page->uiEngine.Get() : nullptr;
    if (!m_view || !engine) return ParseContent(inner);
    if (!AddNode(engine)) return 0;
    ParseContent(inner);
    EndContent();
    return 0;
}
