/*
 * Builds a table cell from the tag's attributes and offers it to the table above. The base class's
 * ParseTag drives it: AddNode makes the cell and sends it up as an event, the content is parsed
 * only if the table took it, and EndContent then closes the cell.
 */
#include "document/tags/TableCellElement.h"

#include "document/tags/TableElement.h"
#include "view/TableBox.h"
#include "view/TableCell.h"
#include "view/TableRow.h"
#include "zelcore/ZelTextUtil.h"

namespace {
// The layout value of an alignment word: the first, second or third of
// words, else open.
int32_t AlignValue(const ZelString& value, const char16_t* const (&words)[3]) {
    // The position in words is the layout value itself, so the order of the lists below matters:
    // "center" gives 2.
    for (int32_t i = 0; i < 3; ++i)
        if (value == words[i]) return i;
    return TableCell::kAlignUnset;
}
}  // namespace

TableCellElement::TableCellElement() { m_kind = KIND_TD; }

Element* TableCellElement::Create() { return new TableCellElement(); }

void TableCellElement::ApplyAttributes(TableCell& cell) {
    ZelString value;
    // Only the height changes; the width is passed back as it was.
    if (GetOwnAttribute(u"height", value) == 0) cell.SetSize(ZelPoint(cell.GetSize().x, GetOwnSize(u"height", 0)));
    if (GetOwnAttribute(u"colspan", value) == 0) cell.SetColSpan(ZelTextUtil::Atoi(value.GetBuffer()));
    if (GetOwnAttribute(u"rowspan", value) == 0) cell.SetRowSpan(ZelTextUtil::Atoi(value.GetBuffer()));
    static const char16_t* const kHorizontal[3] = {u"left", u"right", u"center"};
    static const char16_t* const kVertical[3] = {u"top", u"bottom", u"middle"};
    VekKIVLayout layout;
    GetOwnAttribute(u"align", value);
    layout.hAlign = AlignValue(value, kHorizontal);
    GetOwnAttribute(u"valign", value);
    // The two lists share no word, so an align word still in value would leave the vertical side
    // open.
    layout.vAlign = AlignValue(value, kVertical);
    cell.SetLayout(layout);
    uint32_t colour = 0;
    if (GetOwnColor(u"bgcolor", colour)) cell.SetBackgroundColor(colour);
}

VekUCNode* TableCellElement::AddNode(VekKIVEngine* engine) {
    TableCell* cell = TableCell::Create(engine, false);
    ApplyAttributes(*cell);
    // The cell goes up with its attributes set, so the table can see its spans. A refused cell is
    // still ours to release.
    if (SendEvent(TableElement::kCellEvent, cell) != 0) {
        cell->Release();
        return nullptr;
    }
    // The node makes its image on the first ask: only when there is one.
    ZelString url;
    if (GetOwnAttribute(u"background", url) == 0) LoadBackground(cell->GetBackgroundImage(), url);
    return cell;
}

void TableCellElement::EndContent(VekUCNode* node) {
    auto* cell = static_cast<TableCell*>(node);
    TableRow* row = cell->GetRow();
    if (TableBox* table = row ? row->GetTable() : nullptr) table->EndCell(cell);
}
