// The table, row and cell elements in a real page view: what their
// attributes give the table's nodes, where rows and cells go, what is
// dropped, and the limits on what markup can ask for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageWorld.h"
#include "view/BlockRow.h"
#include "view/PageView.h"
#include "view/TableBox.h"
#include "view/TableCell.h"
#include "view/TableRow.h"

namespace {

std::string Page(const std::string& body) { return "<html><body>" + body + "</body></html>"; }

// The tables of the view, in tree order (nested ones after their outer one).
void CollectTables(VekUCNode* node, std::vector<TableBox*>& out) {
    for (VekUCNode* c = node->GetFirstChild(); c; c = c->GetNext()) {
        if (auto* box = dynamic_cast<TableBox*>(c)) out.push_back(box);
        CollectTables(c, out);
    }
}

std::vector<TableBox*> Tables(PageWorld& w) {
    std::vector<TableBox*> out;
    if (w.view) CollectTables(w.view, out);
    return out;
}

std::vector<int32_t> Widths(TableBox* box) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < box->GetColumnCount(); ++i) out.push_back(box->GetColumnWidth(i));
    return out;
}

std::string Repeat(const std::string& item, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? "," : "") + item;
    return out;
}

// n widths of 1, the last one last.
std::vector<int32_t> Ones(size_t n, int32_t last) {
    std::vector<int32_t> out(n, 1);
    out.back() = last;
    return out;
}

struct TableCase {
    std::string attributes;
    std::vector<int32_t> widths;
    int32_t spacing;
    int32_t width;
};

}  // namespace

TEST(TableElement, WidthsAndSpacingFromTheAttributes) {
    const TableCase cases[] = {
        {"width=200 colwidth=\"50%,25%\"", {85, 85}, 10, 200},
        {"width=210 colwidth=\"60,40\"", {60, 120}, 10, 210},
        {"width=100 cellspacing=0 colwidth=20", {80}, 10, 100},
        {"width=100 cellspacing=-10 colwidth=20", {100}, 0, 100},
        {"width=100 cellspacing=5 colwidth=\"20,30\"", {20, 35}, 15, 100},
        // An item that starts with a comma runs to the end.
        {"width=100 colwidth=\"50,,30\"", {50, 20}, 10, 100},
        // Without "width" the table takes the row (the view is 5000 wide).
        {"colwidth=\"50%,50%\"", {2485, 2485}, 10, 5000},
        // Markup sizes are kept to [0, 4096], the products taken in 64 bits.
        {"width=99999 cellspacing=2147483647 colwidth=\"1000%,1\"", {0, 0}, 4096, 4096},
        {"width=4096 colwidth=\"2147483647%,1\"", {4096, 0}, 10, 4096},
        {"width=-5 colwidth=-7", {0}, 10, 0},
        // At most 64 columns; the last takes the (negative) rest.
        {"width=100 colwidth=\"" + Repeat("1", 10000) + "\"", Ones(64, 0), 10, 100},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.attributes.substr(0, 80));
        PageWorld w;
        w.owner.size = ZelPoint(5000, 200);  // wide enough for every table
        w.Load(Page("<table " + c.attributes + "><tr><td>x</td></tr></table>"));
        std::vector<TableBox*> tables = Tables(w);
        ASSERT_EQ(tables.size(), 1u);
        EXPECT_EQ(Widths(tables[0]), c.widths);
        EXPECT_EQ(tables[0]->GetCellSpacing(), c.spacing);
        EXPECT_EQ(tables[0]->GetSize().x, c.width);
    }
}

TEST(TableElement, CellAttributes) {
    struct CellCase {
        const char* attributes;
        int32_t hAlign, vAlign, colSpan, rowSpan, minHeight;
    };
    const CellCase cases[] = {
        {"", 3, 3, 1, 1, 0},
        {"align=left valign=top", 0, 0, 1, 1, 0},
        {"align=right valign=bottom", 1, 1, 1, 1, 0},
        {"align=center valign=middle", 2, 2, 1, 1, 0},
        {"align=Center valign=centre", 3, 3, 1, 1, 0},
        {"colspan=2147483647 rowspan=2147483647 height=99999", 3, 3, 3, TableCell::kMaxRowSpan, 4096},
        {"colspan=-3 rowspan=0 height=-5", 3, 3, 1, 1, 0},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.attributes);
        PageWorld w;
        w.Load(Page(std::string("<table width=200 colwidth=\"10,10,10\"><tr><td ") + c.attributes +
                    ">x</td></tr></table>"));
        std::vector<TableBox*> tables = Tables(w);
        ASSERT_EQ(tables.size(), 1u);
        ASSERT_EQ(tables[0]->GetRows().size(), 1u);
        const std::vector<TableCell*>& cells = tables[0]->GetRows()[0]->GetCells();
        ASSERT_FALSE(cells.empty());
        VekKIVLayout layout;
        cells[0]->GetLayout(&layout);
        EXPECT_EQ(layout.hAlign, c.hAlign);
        EXPECT_EQ(layout.vAlign, c.vAlign);
        EXPECT_EQ(cells[0]->GetColSpan(), c.colSpan);
        EXPECT_EQ(cells.size(), size_t(c.colSpan));
        EXPECT_EQ(cells[0]->GetRowSpan(), c.rowSpan);
        EXPECT_GE(cells[0]->GetSize().y, c.minHeight);
        EXPECT_LE(cells[0]->GetSize().y, 4096 + 16);
    }
}

TEST(TableElement, RowsAndCellsReachTheNearestTable) {
    PageWorld w;
    // A paragraph between passes the events on; the inner table takes its
    // own rows and cells.
    w.Load(Page("<table colwidth=\"100,50\"><p><tr><td>a<table colwidth=40><tr><td>b</td></tr><tr><td>c</td></tr>"
                "</table></td><td>d</td></tr></p></table>"));
    std::vector<TableBox*> tables = Tables(w);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0]->GetRows().size(), 1u);
    EXPECT_EQ(tables[0]->GetRows()[0]->GetCells().size(), 2u);
    EXPECT_EQ(tables[1]->GetRows().size(), 2u);
}

TEST(TableElement, LinksCountOnlyInsideCells) {
    PageWorld w;
    w.Load(Page("<table colwidth=100><a href=u>before</a><tr><a href=u>row</a><td><a href=u>in</a></td>"
                "<a href=u>after</a></tr></table><a href=u>out</a>"));
    ASSERT_NE(w.view, nullptr);
    // The link in the cell and the one after the table.
    EXPECT_EQ(w.view->GetFocusCount(), 2);
}

TEST(TableElement, WhatIsDroppedIsNotParsed) {
    PageWorld w;
    w.Load(Page("<tr><td><span name=outside>x</span></td></tr><table colwidth=50><td><span name=early>y</span></td>"
                "</table><table><tr><td><span name=nocolumns>z</span></td></tr></table>"));
    for (const char* name : {"outside", "early", "nocolumns"}) EXPECT_EQ(w.Find(name), nullptr) << name;
    // Without a page view the content is still read, and no node is made.
    PageWorld bare;
    bare.page.uiEngine = nullptr;
    EXPECT_EQ(bare.Load(Page("<table colwidth=50><tr><td><span name=in>x</span></td></tr></table>")), nullptr);
    EXPECT_NE(bare.Find("in"), nullptr);
}

TEST(TableElement, DeeplyNestedTablesAreAllLaidOut) {
    std::string open, close;
    for (int i = 0; i < 80; ++i) {
        open += "<table colwidth=100><tr><td>";
        close += "</td></tr></table>";
    }
    PageWorld w;
    w.Load(Page(open + "x" + close));
    std::vector<TableBox*> tables = Tables(w);
    ASSERT_EQ(tables.size(), 80u);
    // Each table adds its spacing above and below its one row.
    EXPECT_EQ(tables.front()->GetSize().y, 16 + 80 * 2 * 10);
}
