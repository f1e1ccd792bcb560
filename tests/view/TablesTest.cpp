// Table boxes, rows and cells built node by node: placing cells by column,
// spans, heights, places and drawing (what markup makes of them is in the
// golden pages, tests/layout/pages/table_*).
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/host/ServiceKeys.h"
#include "core/host/ZelEngine.h"
#include "support/UiWorld.h"
#include "vekstdui/VekKIVEngine.h"
#include "view/BlockRow.h"
#include "view/TableBox.h"
#include "view/TableCell.h"
#include "view/TableRow.h"
#include "zelcore/ZelCanvas.h"

namespace {

VekUCNode* Node(int32_t w, int32_t h) {
    VekUCNode* n = new VekUCNode(nullptr, nullptr);
    n->SetSize(ZelPoint(w, h));
    return n;
}

ZelPoint Screen(VekUCNode* node) {
    ZelPoint p;
    node->ClientToScreen(&p);
    return p;
}

// A table of the given column widths and spacing, 300 wide, on engine.
struct Table {
    explicit Table(VekKIVEngine* engine, std::initializer_list<int32_t> widths, int32_t spacing = 10)
        : engine(engine), box(TableBox::Create(engine)) {
        box->SetSize(ZelPoint(300, 0));
        box->SetCellSpacing(spacing);
        for (int32_t w : widths) box->AddColumnWidth(w);
    }
    ~Table() { box->Release(); }
    TableRow* Row() {
        TableRow* row = TableRow::Create(engine);
        EXPECT_EQ(box->AddRow(row), 0);
        return row;
    }
    // A cell with content of height h (none for 0), or null when refused.
    TableCell* Cell(int32_t h = 0, int32_t colSpan = 1, int32_t rowSpan = 1) {
        TableCell* cell = TableCell::Create(engine, false);
        cell->SetColSpan(colSpan);
        cell->SetRowSpan(rowSpan);
        if (box->AddCell(cell) != 0) {
            cell->Release();
            return nullptr;
        }
        if (h > 0) {
            EXPECT_EQ(box->AddChild(Node(5, h)), 0);
        }
        box->EndCell(cell);
        return cell;
    }
    VekKIVEngine* engine;
    TableBox* box;
};

}  // namespace

TEST(TableBox, WithoutColumnsOrRowsCellsAreRefused) {
    UiWorld ui;
    Table none(ui.engine, {});
    EXPECT_EQ(none.Cell(), nullptr);  // no row yet
    TableRow* row = none.Row();
    EXPECT_EQ(none.Cell(), nullptr);
    EXPECT_TRUE(row->GetCells().empty());
    // Without a current cell nothing is taken.
    VekUCNode* node = Node(5, 5);
    EXPECT_EQ(none.box->AddChild(node), -1);
    // A row's children are its cells alone.
    EXPECT_EQ(row->AddChild(node), -1);
    EXPECT_EQ(row->GetFirstChild(), nullptr);
    node->Release();
    EXPECT_EQ(none.box->NewRow(nullptr), nullptr);
    EXPECT_EQ(none.box->LineBreak(10), nullptr);
    EXPECT_EQ(none.box->AddSpacer(1, 1), nullptr);
    Table two(ui.engine, {50, 50});
    two.Row();
    ASSERT_NE(two.Cell(), nullptr);
    ASSERT_NE(two.Cell(), nullptr);
    EXPECT_EQ(two.Cell(), nullptr);  // the row is full
}

TEST(TableBox, ColumnSpansWidenTheCellAndEndAtTheLastColumn) {
    UiWorld ui;
    Table t(ui.engine, {50, 60, 70});
    TableRow* row = t.Row();
    TableCell* cell = t.Cell(0, 3);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetSize().x, 50 + 10 + 60 + 10 + 70);
    ASSERT_EQ(row->GetCells().size(), 3u);
    for (int i : {1, 2}) {
        EXPECT_TRUE(row->GetCells()[i]->IsPlaceholder());
        EXPECT_EQ(row->GetCells()[i]->GetSize(), ZelPoint(0, 0));
    }
    EXPECT_EQ(t.Cell(), nullptr);
    // A span past the columns, however large, stops at the last one.
    t.Row();
    t.Cell();
    TableCell* wide = t.Cell(0, 1000000000);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->GetColSpan(), 2);
    EXPECT_EQ(wide->GetSize().x, 60 + 10 + 70);
    EXPECT_EQ(t.box->GetRows()[1]->GetCells().size(), 3u);
}

TEST(TableBox, RowSpansLeavePlaceholdersAndCoverTheRowsTheySpan) {
    UiWorld ui;
    Table t(ui.engine, {50, 40});
    TableRow* first = t.Row();
    TableCell* tall = t.Cell(20, 1, 2);
    t.Cell(20);
    TableRow* second = t.Row();
    TableCell* next = t.Cell(30);
    ASSERT_EQ(second->GetCells().size(), 2u);
    TableCell* placeholder = second->GetCells()[0];
    EXPECT_TRUE(placeholder->IsPlaceholder());
    EXPECT_EQ(placeholder->GetSize(), ZelPoint(50, 0));
    EXPECT_EQ(second->GetCells()[1], next);
    // A third row is not covered any more.
    TableRow* third = t.Row();
    t.Cell(1);
    EXPECT_FALSE(third->GetCells()[0]->IsPlaceholder());

    t.box->Reflow();
    EXPECT_EQ(first->GetSize().y, 20);  // not raised by the spanning cell
    EXPECT_EQ(second->GetSize().y, 30);
    EXPECT_EQ(tall->GetSize().y, 20 + 10 + 30);
    EXPECT_EQ(t.box->GetSize().y, 20 + 30 + 1 + 4 * 10);
    // Rows stand below the spacing and the rows above; cells after the
    // spacing and the cells before them.
    EXPECT_EQ(Screen(first), ZelPoint(0, 10));
    EXPECT_EQ(Screen(second), ZelPoint(0, 40));
    EXPECT_EQ(Screen(third), ZelPoint(0, 80));
    EXPECT_EQ(Screen(next), ZelPoint(70, 40));
    // A huge rowspan is cut, and covers only the rows there are.
    TableCell* cell = TableCell::Create(ui.engine, false);
    cell->SetRowSpan(2147483647);
    EXPECT_EQ(cell->GetRowSpan(), TableCell::kMaxRowSpan);
    cell->SetRowSpan(-4);
    EXPECT_EQ(cell->GetRowSpan(), 1);
    cell->Release();
}

TEST(TableBox, WideContentWidensItsCellAndPushesTheNextOnes) {
    UiWorld ui;
    Table t(ui.engine, {50, 50}, 4);
    TableRow* row = t.Row();
    TableCell* wide = TableCell::Create(ui.engine, false);
    ASSERT_EQ(t.box->AddCell(wide), 0);
    FlowRow* line = FlowRow::Create(ui.engine);
    ASSERT_EQ(t.box->NewRow(line), line);
    line->SetWrap(0);
    ASSERT_EQ(t.box->AddChild(Node(90, 12)), 0);
    t.box->EndCell(wide);
    TableCell* after = t.Cell(12);
    t.box->Reflow();
    EXPECT_EQ(wide->GetSize(), ZelPoint(90, 12));
    EXPECT_EQ(Screen(after).x, 4 + 90 + 4);
    EXPECT_EQ(row->GetSize().y, 12);
}

namespace {
// Counts its reflows: a content row of the innermost cell.
class CountingRow : public FlowRow {
public:
    CountingRow() : FlowRow(nullptr) {}
    void Releasei() override { delete this; }
    void Reflow() override {
        ++reflows;
        FlowRow::Reflow();
    }
    int reflows = 0;
};
}  // namespace

TEST(TableBox, NestedTablesAreLaidOutOncePerReflow) {
    UiWorld ui;
    Table outer(ui.engine, {200});
    TableBox* box = outer.box;
    outer.Row();
    TableCell* cell = outer.Cell();
    CountingRow* counter = new CountingRow();
    // Twelve tables deep, each in the only cell of the one above.
    for (int depth = 0; depth < 12; ++depth) {
        BlockRow* block = BlockRow::Create(ui.engine);
        ASSERT_EQ(cell->NewRow(block), block);
        TableBox* inner = TableBox::Create(ui.engine);
        inner->SetSize(ZelPoint(-1, 0));
        ASSERT_EQ(cell->AddInline(inner), 0);
        inner->AddColumnWidth(20);
        inner->AddRow(TableRow::Create(ui.engine));
        cell = TableCell::Create(ui.engine, false);
        ASSERT_EQ(inner->AddCell(cell), 0);
        box = inner;
    }
    ASSERT_EQ(cell->NewRow(counter), counter);
    ASSERT_EQ(counter->AddChild(Node(10, 7)), 0);
    outer.box->Reflow();
    EXPECT_EQ(counter->reflows, 1);
    EXPECT_EQ(box->GetSize().y, 7 + 2 * 10);
    EXPECT_EQ(outer.box->GetSize().y, 7 + 13 * 2 * 10);
}

namespace {
// Answers every image by URL with a picture of one colour.
class PictureHost : public ZelEngine {
public:
    uint32_t GetVersion() override { return 1; }
    int32_t GetIniPath(ZelString&) override { return 0; }
    void* QueryObject(const ObjectId* key) override {
        ++asked;
        return *key == SVC_URL_IMAGE ? UiWorld::SolidImage(2, 2, 0x0000FF) : nullptr;
    }
    int asked = 0;
};

uint32_t Pixel(ZelCanvas* canvas, int32_t x, int32_t y) { return canvas->GetPixel(x, y) & 0xFFFFFF; }
}  // namespace

// Three columns of 20 with spacing 10 and padding 2 on a white canvas: a
// green cell spanning two rows with a red border, an uncoloured cell, a
// cell spanning two columns and a row whose picture is blue.
TEST(TableBox, DrawsBackgroundsBordersAndPicturesButNotPlaceholders) {
    UiWorld ui;
    PictureHost host;
    ui.engine->ResetEngine(&host, 2000, 3);
    Table t(ui.engine, {20, 20, 20});
    t.box->SetBorder(1);
    t.box->SetBorderColor(0xFF0000);
    t.box->SetCellPadding(2);
    t.box->SetSize(ZelPoint(100, 0));
    t.Row();
    TableCell* green = TableCell::Create(ui.engine, false);
    green->SetBackgroundColor(0x00FF00);
    green->SetRowSpan(2);
    ASSERT_EQ(t.box->AddCell(green), 0);
    t.Cell(10);
    TableRow* second = t.Row();
    ASSERT_NE(second->GetBackgroundImage(), nullptr);
    EXPECT_EQ(second->GetBackgroundImage(), second->GetBackgroundImage());
    EXPECT_EQ(host.asked, 1);  // asked once, kept
    TableCell* joined = t.Cell(10, 2);
    ASSERT_NE(joined, nullptr);
    t.box->Reflow();
    ZelCanvas* canvas = ui.canvas;
    canvas->FillRect(0, 0, canvas->GetWidth() - 1, canvas->GetHeight() - 1, 0xFFFFFF);
    t.box->DrawEx();
    // Rows at y 10 and 34, 14 high (content 10 and the padding); the
    // spanning cell is 14 + 10 + 14 high and drawn over the second row's
    // picture.
    EXPECT_EQ(Pixel(canvas, 10, 10), 0xFF0000u);  // border corner
    EXPECT_EQ(Pixel(canvas, 15, 20), 0x00FF00u);
    EXPECT_EQ(Pixel(canvas, 15, 40), 0x00FF00u);  // in the second row
    EXPECT_EQ(Pixel(canvas, 29, 40), 0xFF0000u);  // its right border there
    EXPECT_EQ(Pixel(canvas, 15, 47), 0xFF0000u);  // and its bottom
    EXPECT_EQ(Pixel(canvas, 15, 50), 0xFFFFFFu);  // the spacing below the last row
    EXPECT_EQ(Pixel(canvas, 45, 20), 0xFFFFFFu);  // a cell without colour
    EXPECT_EQ(Pixel(canvas, 95, 15), 0xFFFFFFu);  // a row without picture
    EXPECT_EQ(Pixel(canvas, 5, 40), 0x0000FFu);   // the row's picture, stretched
    EXPECT_EQ(Pixel(canvas, 95, 47), 0x0000FFu);
    // The second row's placeholder (column 0) draws nothing over the green
    // cell; the joined cell (20 + 10 + 20 from x 40) has a border and shows
    // the picture through it.
    EXPECT_EQ(Pixel(canvas, 40, 34), 0xFF0000u);
    EXPECT_EQ(Pixel(canvas, 50, 40), 0x0000FFu);
    EXPECT_EQ(Pixel(canvas, 89, 40), 0xFF0000u);
    ui.engine->ResetEngine(nullptr, 2000, 3);
}
