#include "document/tags/TableRowElement.h"

#include "document/Markup.h"
#include "document/PageContext.h"
#include "document/tags/TableElement.h"
#include "view/TableRow.h"

TableRowElement::TableRowElement() { m_kind = KIND_TR; }

Element* TableRowElement::Create() { return new TableRowElement(); }

int32_t TableRowElement::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    if (!TableElement::IsInTable(*this)) return 0;
    Markup inner = markup;
    GetInnerContent(inner);
    VekKIVEngine* engine = m_page ? m_page->uiEngine.Get() : nullptr;
    if (!m_view || !engine) return ParseContent(inner);
    TableRow* row = TableRow::Create(engine);
    if (SendEvent(TableElement::kRowEvent, row) != 0) {
        row->Release();
        return 0;
    }
    return ParseContent(inner);
}
