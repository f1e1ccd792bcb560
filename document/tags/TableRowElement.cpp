#include "document/tags/TableRowElement.h"

#include "document/tags/TableElement.h"
#include "view/TableRow.h"

TableRowElement::TableRowElement() { m_kind = KIND_TR; }

Element* TableRowElement::Create() { return new TableRowElement(); }

bool TableRowElement::AddNode(VekKIVEngine* engine) {
    TableRow* row = TableRow::Create(engine);
    if (SendEvent(TableElement::kRowEvent, row) != 0) {
        row->Release();
        return false;
    }
    LoadBackground(row->GetBackgroundImage());
    return true;
}
