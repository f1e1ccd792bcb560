#include "document/tags/TableRowElement.h"

#include "document/tags/TableElement.h"
#include "view/TableRow.h"

TableRowElement::TableRowElement() { m_kind = KIND_TR; }

Element* TableRowElement::Create() { return new TableRowElement(); }

VekUCNode* TableRowElement::AddNode(VekKIVEngine* engine) {
    TableRow* row = TableRow::Create(engine);
    if (SendEvent(TableElement::kRowEvent, row) != 0) {
        row->Release();
        return nullptr;
    }
    // The node makes its image on the first ask: only when there is one.
    ZelString url;
    if (GetOwnAttribute(u"background", url) == 0) LoadBackground(row->GetBackgroundImage(), url);
    return row;
}
