/*
 * Builds a table box in a block row of the page view and fills it from the content. ParseTag makes
 * the row and the box, sets the attributes, places the box, and only then works out column widths
 * and parses the content. While that content is parsed, row and cell elements send their nodes up
 * to HandleEvent, which passes them to the box, so m_box must be set by then.
 */
#include "document/tags/TableElement.h"

#include <algorithm>
#include <vector>

#include "document/Markup.h"
#include "document/PageContext.h"
#include "view/BlockRow.h"
#include "view/PageView.h"
#include "view/TableBox.h"
#include "view/TableCell.h"
#include "view/TableRow.h"
#include "zelcore/ZelTextUtil.h"

namespace {
// Takes 64 bits so that callers can add and multiply first; -5 becomes 0.
int32_t ClampSize(int64_t value) { return int32_t(std::clamp<int64_t>(value, 0, Element::kMaxMarkupSize)); }
}  // namespace

TableElement::TableElement() { m_kind = KIND_TABLE; }

Element* TableElement::Create() { return new TableElement(); }

int32_t TableElement::HandleEvent(uint32_t code, void* arg) {
    if (code != kRowEvent && code != kCellEvent) return Element::HandleEvent(code, arg);
    // Without a box the part is refused, and its sender then releases the node and skips its
    // content.
    if (!arg || !m_box) return -1;
    AddRef();
    int32_t result = code == kRowEvent ? m_box->AddRow(static_cast<TableRow*>(arg))
                                       : m_box->AddCell(static_cast<TableCell*>(arg));
    Release();
    return result;
}

void TableElement::ApplyAttributes() {
    ZelString value;
    // The box gets 10 more than the attribute says, so "4" gives 14. The sum is made in 64 bits
    // because the largest int32_t would overflow.
    if (GetOwnAttribute(u"cellspacing", value) == 0)
        m_box->SetCellSpacing(ClampSize(int64_t(ZelTextUtil::Atoi(value.GetBuffer())) + 10));
    if (GetOwnAttribute(u"cellpadding", value) == 0) m_box->SetCellPadding(ClampSize(ZelTextUtil::Atoi(value.GetBuffer())));
    if (GetOwnAttribute(u"width", value) == 0)
        m_box->SetSize(ZelPoint(ClampSize(ZelTextUtil::Atoi(value.GetBuffer())), m_box->GetSize().y));
    if (GetOwnAttribute(u"border", value) == 0 && ZelTextUtil::Atoi(value.GetBuffer()) != 0) m_box->SetBorder(1);
    uint32_t colour = 0;
    if (GetOwnColor(u"bordercolor", colour)) m_box->SetBorderColor(colour);
}

// Example: width 300, spacing 10 and "50,50%,20" leave 300 - 4 * 10 = 260. The columns get 50, 130
// and 20, which sum to 200, so the last grows by 60 to 80.
void TableElement::ApplyColumnWidths(const ZelString& list) {
    // Items end at a comma after their first unit; one that starts with a
    // comma runs to the end.
    std::vector<ZelString> items;
    ZelString rest = list;
    while (int32_t(items.size()) < TableBox::kMaxColumns) {
        int32_t comma = rest.Find(u",");
        if (comma <= 0) {
            items.push_back(rest);
            break;
        }
        items.push_back(rest.Left(comma));
        rest = rest.Mid(comma + 1, ZelString::kRest);
    }
    // Spacing lies on both outer sides as well as between columns, hence one more than the items.
    const int64_t available =
        int64_t(m_box->GetSize().x) - (int64_t(items.size()) + 1) * m_box->GetCellSpacing();
    int64_t sum = 0;
    for (const ZelString& item : items) {
        int32_t n = item.GetLength();
        int64_t width = 0;
        if (n > 0 && item.GetBuffer()[n - 1] == u'%')
            width = int64_t(ZelTextUtil::Atoi(item.Left(n - 1).GetBuffer())) * available / 100;
        else width = ZelTextUtil::Atoi(item.GetBuffer());
        int32_t index = m_box->AddColumnWidth(ClampSize(width));
        sum += m_box->GetColumnWidth(index);
    }
    int32_t last = m_box->GetColumnCount() - 1;
    // There is a last column even for an empty list, which gives one item. When the others already
    // take too much, the clamp stops it at 0.
    m_box->SetColumnWidth(last, ClampSize(m_box->GetColumnWidth(last) + available - sum));
}

int32_t TableElement::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    Markup inner = markup;
    GetInnerContent(inner);
    VekKIVEngine* engine = GetPage() ? GetPage()->uiEngine.Get() : nullptr;
    // Without a page view nothing is shown, and no node is made.
    if (!GetView() || !engine) return ParseContent(inner);
    BlockRow* block = BlockRow::Create(engine);
    // The row is the view's (or released by it) from here on.
    if (!GetView()->NewRow(block)) return 0;
    TableBox* box = TableBox::Create(engine);
    box->SetSize(ZelPoint(-1, 0));
    m_box = box;
    ApplyAttributes();
    // The block row takes it as its block; -1 wide, it is stretched.
    if (GetView()->AddInline(box) != 0) {
        // The content is still parsed below, but with no box its rows and cells are refused.
        m_box = nullptr;
        box->Release();
    }
    ZelString list;
    // Comes after AddInline, because percentages need the width the box has once it is placed.
    if (m_box && GetOwnAttribute(u"colwidth", list) == 0) ApplyColumnWidths(list);
    ParseContent(inner);
    block->EndBlock();
    return 0;
}
