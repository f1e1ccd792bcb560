/*
 * Builds scroll boxes out of rows and plain nodes and checks where everything stands after adding,
 * resizing, reflowing and moving. AddInline gives a node to the box's last row, which places it or
 * sends it on to a new row; Reflow lays the rows out again after sizes have changed. A row's place
 * on the screen comes from the heights of the rows before it, and the later tests check that sum
 * after changes and at extreme values. A box takes its width before its first row is made, since
 * the row starts out as wide as the client area. Nodes are handed over to the tree, and releasing
 * the box ends a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/LayoutDump.h"
#include "vekstdui/VekUCNodeDump.h"
#include "support/UiWorld.h"
#include "vekstdui/VekUCScrollBar.h"
#include "view/BlockRow.h"
#include "view/FlowRow.h"
#include "view/ScrollBox.h"

namespace {
// A bare node of fixed size. It is not released by the tests once a row has taken it; after a
// Remove that duty is back with the caller.
VekUCNode* Box(int32_t w, int32_t h) {
    VekUCNode* n = new VekUCNode(nullptr, nullptr);
    n->SetSize(ZelPoint(w, h));
    return n;
}

// Rows are the direct children of the box, so spacers and empty rows count too.
int32_t RowCount(ScrollBox* box) {
    int32_t n = 0;
    for (VekUCNode* r = box->GetFirstChild(); r; r = r->GetNext()) ++n;
    return n;
}

// Looks only at the node's direct parent: a node deeper down, such as one in a block, gives -1.
int32_t RowIndexOf(ScrollBox* box, VekUCNode* node) {
    int32_t i = 0;
    for (VekUCNode* r = box->GetFirstChild(); r; r = r->GetNext(), ++i) {
        if (node->GetParent() == r) return i;
    }
    return -1;
}

// One node added to a row that may already hold others. A node width of -1 asks for the rest of
// the row. The expected row width is that of the first row, even where the node ends up in the
// second.
struct PlaceCase {
    const char* what;
    int32_t rowWidth;
    bool wrap;
    std::vector<int32_t> before;  // widths already in the row
    ZelPoint node;
    int32_t expectRow;
    ZelPoint expectPos, expectSize;
    int32_t expectRows;
    int32_t expectRowWidth;
};
}  // namespace

TEST(FlowRow, PlacesNodesByTheFiveRules) {
    const PlaceCase cases[] = {
        {"exact fit stays", 100, true, {60}, {40, 10}, 0, {60, 0}, {40, 10}, 1, 100},
        {"too wide for the rest moves on", 100, true, {60}, {41, 10}, 1, {0, 0}, {41, 10}, 2, 100},
        {"wider than an empty row is narrowed and stays", 100, true, {}, {150, 10}, 0, {0, 0}, {100, 10}, 1, 100},
        {"wider than a used row is narrowed and moved", 100, true, {30}, {150, 10}, 1, {0, 0}, {100, 10}, 2, 100},
        {"stretch takes the rest", 200, true, {40}, {-1, 10}, 0, {40, 0}, {160, 10}, 1, 200},
        {"stretch in a full row is 0 wide", 100, true, {100}, {-1, 10}, 0, {100, 0}, {0, 10}, 1, 100},
        {"wrap off grows the row", 100, false, {80}, {50, 10}, 0, {80, 0}, {50, 10}, 1, 130},
    };
    // In the second case 60 + 41 = 101 is over 100, so the node moves on. In the fourth, 150 is
    // cut to 100 but still does not fit beside the 30. Stretching after 40 of 200 gives 160, and
    // without wrapping 80 + 50 makes the row 130 wide.
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollBox* box = ScrollBox::Create(nullptr);
        box->SetSize(ZelPoint(c.rowWidth, 100));
        FlowRow* row = box->NewRow(nullptr);
        row->SetWrap(c.wrap);
        for (int32_t w : c.before) ASSERT_EQ(box->AddInline(Box(w, 5)), 0);
        VekUCNode* node = Box(c.node.x, c.node.y);
        // Moving on to a new row is no failure: the answer is 0 wherever the node ends up.
        ASSERT_EQ(box->AddInline(node), 0);
        EXPECT_EQ(RowIndexOf(box, node), c.expectRow);
        EXPECT_EQ(node->GetPos(), c.expectPos);
        EXPECT_EQ(node->GetSize(), c.expectSize);
        EXPECT_EQ(RowCount(box), c.expectRows);
        EXPECT_EQ(row->GetSize().x, c.expectRowWidth);
        // The earlier nodes are 5 high and the new one 10, so the first row's height tells whether
        // the node stayed in it.
        EXPECT_EQ(row->GetSize().y, c.expectRow == 0 ? 10 : 5);
        box->Release();
    }
}

// A row's overflow joins the front of the next row when that row has the same kind. Otherwise a
// new row of the first one's kind and layout goes in between, so that text does not run across a
// break.
TEST(FlowRow, ReflowMovesOverflowIntoTheNextRowOfTheSameKind) {
    UiWorld world;
    for (int32_t nextKind : {FlowRow::kParagraph, FlowRow::kBreak}) {
        ScrollBox* box = ScrollBox::Create(world.engine);
        box->SetSize(ZelPoint(100, 100));
        FlowRow* first = box->NewRow(nullptr);
        first->SetRowKind(FlowRow::kParagraph);
        VekKIVLayout centred;
        centred.hAlign = 2;
        first->SetLayout(centred);
        VekUCNode* a = Box(40, 10);
        VekUCNode* b = Box(40, 10);
        VekUCNode* c = Box(40, 10);
        box->AddInline(a);
        box->AddInline(b);
        FlowRow* next = box->NewRow(nullptr);
        next->SetRowKind(nextKind);
        box->AddInline(Box(10, 10));
        // c lands in the first row behind the row's back (as a resize would leave it).
        first->VekUCNode::AddChild(c);
        // With a at 70, b no longer fits beside it, so b and c both have to leave. In the next row
        // they take 40 + 40 and the box there 10, which is 90 of 100.
        a->SetSize(ZelPoint(70, 10));
        box->Reflow();
        std::string tree = VekUCNodeDump::Tree(box);
        if (nextKind == FlowRow::kParagraph) {
            EXPECT_EQ(RowCount(box), 2) << tree;
            EXPECT_EQ(b->GetParent(), next) << tree;
            // The overflow comes before what the next row already held, or the reading order would
            // change.
            EXPECT_EQ(next->GetFirstChild(), b);
            EXPECT_EQ(b->GetNext(), c);  // order kept
        } else {
            ASSERT_EQ(RowCount(box), 3) << tree;
            auto* inserted = static_cast<FlowRow*>(first->GetNext());
            EXPECT_EQ(inserted->GetRowKind(), FlowRow::kParagraph);
            VekKIVLayout copied;
            inserted->GetLayout(&copied);
            EXPECT_EQ(copied.hAlign, 2);
            EXPECT_EQ(b->GetParent(), inserted);
            EXPECT_EQ(c->GetParent(), inserted);
            EXPECT_EQ(b->GetNext(), c);
            EXPECT_EQ(inserted->GetNext(), next);
            EXPECT_EQ(b->GetPos().x, 10);  // centred: (100 - 80) / 2
        }
        // One node of 70 in a row of 100 leaves 30, half of it on the left.
        EXPECT_EQ(a->GetPos().x, 15) << tree;  // alone and centred
        box->Release();
    }
}

TEST(FlowRow, ReflowNarrowsASingleWideChildAndAlignsBottoms) {
    ScrollBox* box = ScrollBox::Create(nullptr);
    box->SetSize(ZelPoint(100, 100));
    box->NewRow(nullptr);
    VekUCNode* tall = Box(30, 20);
    VekUCNode* low = Box(30, 8);
    box->AddInline(tall);
    box->AddInline(low);
    FlowRow* second = box->NewRow(nullptr);
    VekUCNode* wide = Box(10, 5);
    box->AddInline(wide);
    // Grown after it was placed, so only the reflow can see it. A lone node has no better row to
    // go to: it is cut to the row's width instead of being moved.
    wide->SetSize(ZelPoint(300, 5));
    box->Reflow();
    EXPECT_EQ(wide->GetSize(), ZelPoint(100, 5));
    EXPECT_EQ(second->GetSize(), ZelPoint(100, 5));
    // Left and bottom by default: the two share the row's bottom edge.
    EXPECT_EQ(tall->GetPos(), ZelPoint(0, 0));
    // The row is 20 high and the node 8, which puts its top at 12.
    EXPECT_EQ(low->GetPos(), ZelPoint(30, 12));
    // The reflow also sets the box's height to that of its rows, 20 + 5, in place of the 100 it
    // was given.
    EXPECT_EQ(box->GetSize().y, 25);
    box->Release();
}

TEST(FlowRow, RandomReflowsKeepOrderFitAndSettle) {
    // The fixed seed makes a failing round come out the same on each run.
    std::mt19937 rng(11);
    for (int round = 0; round < 200; ++round) {
        ScrollBox* box = ScrollBox::Create(nullptr);
        int32_t width = 20 + int32_t(rng() % 200);
        box->SetSize(ZelPoint(width, 50));
        std::vector<VekUCNode*> nodes;
        int n = 1 + int(rng() % 30);
        for (int i = 0; i < n; ++i) {
            // The first node may come without a row, in which case the box makes one. The random
            // kinds let overflow both join a row and start a new one.
            if (rng() % 5 == 0) static_cast<FlowRow*>(box->NewRow(nullptr))->SetRowKind(int32_t(rng() % 3));
            VekUCNode* node = Box(int32_t(rng() % 120), 1 + int32_t(rng() % 20));
            nodes.push_back(node);
            ASSERT_EQ(box->AddInline(node), 0);
        }
        // The nodes change width without the rows being told. Some become wider than the box, and
        // some get a width of 0.
        for (VekUCNode* node : nodes) node->SetSize(ZelPoint(int32_t(rng() % 150), node->GetSize().y));
        box->Reflow();
        std::string first = VekUCNodeDump::Tree(box);
        // The layout has to settle in one pass: nodes that moved on or were cut must find the same
        // places when laid out again.
        box->Reflow();
        EXPECT_EQ(VekUCNodeDump::Tree(box), first) << "a second reflow changed the layout";
        std::vector<VekUCNode*> seen;
        for (VekUCNode* row = box->GetFirstChild(); row; row = row->GetNext()) {
            // Summed in 64 bits so that the check itself cannot overflow.
            int64_t used = 0;
            for (VekUCNode* c = row->GetFirstChild(); c; c = c->GetNext()) {
                seen.push_back(c);
                used += c->GetSize().x;
            }
            EXPECT_LE(used, row->GetSize().x) << first;
        }
        EXPECT_EQ(seen, nodes) << "every node in one row, in order";
        // Walking the rows from the top must give the nodes just as they were added, so a lost,
        // doubled or swapped node shows up here.
        box->Release();
    }
}

// The place of a new node is the sum of the widths before it, not the right edge of the last
// child, which alignment or a refused move may have set elsewhere.
TEST(FlowRow, TheNextNodeGoesAfterTheSumOfTheWidthsWhereverTheChildrenStand) {
    VekKIVLayout right;
    right.hAlign = 1;
    struct MoveCase {
        const char* what;
        // Leaves the row's children (widths 30 and 30) somewhere else than
        // side by side from 0.
        void (*move)(ScrollBox* box, FlowRow* row, const VekKIVLayout& layout);
    } cases[] = {
        {"aligned right by the reflow", [](ScrollBox*, FlowRow* row, const VekKIVLayout& layout) {
             // In a row of 200 the two nodes now stand at 140 and 170, yet the next one belongs at
             // 60.
             row->SetLayout(layout);
             row->Reflow();
         }},
        {"shifted past 32 bits", [](ScrollBox*, FlowRow* row, const VekKIVLayout& layout) {
             // Wrapping goes off first, so that the row can still take nodes with the width it
             // gets next. Aligning 60 px of nodes to the right in a width of INT32_MIN gives a
             // shift below the 32-bit range.
             row->SetWrap(0);
             row->SetSize(ZelPoint(INT32_MIN, 5));
             row->ApplyLayout(nullptr, layout);
         }},
        {"one of them given to another row", [](ScrollBox* box, FlowRow* row, const VekKIVLayout&) {
             FlowRow* other = box->NewRow(nullptr);
             ASSERT_EQ(other->AddChild(Box(50, 5)), 0);
             // Refused although 50 + 30 would fit in 200: the node already stands in a row. Both
             // nodes must go on counting in the first one.
             EXPECT_EQ(other->AddChild(row->GetLastChild()), -1);
         }},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollBox* box = ScrollBox::Create(nullptr);
        box->SetSize(ZelPoint(200, 100));
        FlowRow* row = box->NewRow(nullptr);
        for (int i = 0; i < 2; ++i) ASSERT_EQ(row->AddChild(Box(30, 5)), 0);
        c.move(box, row, right);
        // The first new node goes after 30 + 30, the second after that node's 10 as well, so the
        // sum must also keep up with what is added.
        for (int32_t x : {60, 70}) {
            VekUCNode* node = Box(10, 5);
            ASSERT_EQ(row->AddChild(node), 0);
            EXPECT_EQ(node->GetParent(), row);
            EXPECT_EQ(node->GetPos().x, x);
        }
        box->Release();
    }
}

TEST(ScrollBox, BarsMarginsAndScrolling) {
    UiWorld world;
    world.AddPageSkin();
    ScrollBox* box = ScrollBox::Create(world.engine);
    box->SetSize(ZelPoint(100, 50));
    box->ShowVScrollBar(1);
    box->ShowVScrollBar(1);
    ZelRect m;
    box->GetMargins(&m);
    EXPECT_EQ(m, ZelRect(0, 0, 6, 0));  // grown once
    box->SetMargins(ZelRect(2, 3, 4, 5));
    // The margins are set without the bar's share, which the box adds itself: 4 + 6 = 10 on the
    // right.
    box->GetMargins(&m);
    EXPECT_EQ(m, ZelRect(2, 3, 10, 5));
    // Setting the size puts the bar at the right edge, 100 - 6 = 94, over the full height and
    // outside the margins.
    box->SetSize(ZelPoint(100, 50));
    VekUCScrollBar* bar = box->GetVScrollBar();
    EXPECT_EQ(bar->GetPos(), ZelPoint(94, 0));
    EXPECT_EQ(bar->GetSize(), ZelPoint(6, 50));

    // Empty box: no content, the body stays as it was.
    box->UpdateScrollBars();
    EXPECT_EQ(bar->GetMax(), 0);
    EXPECT_EQ(bar->GetBodySize(), 65536);
    // The first row: wrapping, client width wide, 0 high.
    box->AddInline(Box(10, 20));
    FlowRow* first = static_cast<FlowRow*>(box->GetFirstChild());
    EXPECT_EQ(first->GetWrap(), 1);
    EXPECT_EQ(first->GetSize(), ZelPoint(88, 20));
    box->UpdateScrollBars();  // content 20 of client 42
    EXPECT_EQ(bar->GetMax(), 0);
    // The body is the visible share of the content, with 65536 for all of it. Here 42 * 65536 / 20
    // is 137625 and is held at 65536.
    EXPECT_EQ(bar->GetBodySize(), 42 * 65536 / 20 > 65536 ? 65536 : 42 * 65536 / 20);
    // The break adds a spacer row 30 high and a new row, into which the next node goes.
    box->LineBreak(30);
    box->AddInline(Box(10, 40));
    box->UpdateScrollBars();  // content 20 + 30 + 40
    EXPECT_EQ(bar->GetMax(), 90 - 42);
    // With 42 of 90 in view the body is 30583, rounded down.
    EXPECT_EQ(bar->GetBodySize(), 42 * 65536 / 90);

    // A report of 30 moves the first row up; the rows after it follow.
    box->OnCommand(0, 30, 0);
    VekUCNode* last = box->GetLastChild();
    ZelPoint p;
    last->ClientToScreen(&p);
    EXPECT_EQ(first->GetPos().y, -30);
    // The last row starts after 20 + 30 of rows, below the top margin of 3 and moved up by 30,
    // which makes 23.
    EXPECT_EQ(p, ZelPoint(2, 3 + 50 - 30));

    box->ShowVScrollBar(0);
    box->ShowVScrollBar(0);
    box->GetMargins(&m);
    // Hiding the bar twice must take its 6 px away a single time, leaving the 4 that was set.
    EXPECT_EQ(m.right, 4);  // shrunk once
    box->Release();
}

TEST(ScrollBox, ClientAreaEdges) {
    ScrollBox* box = ScrollBox::Create(nullptr);
    box->SetPos(ZelPoint(10, 10));
    box->SetSize(ZelPoint(100, 50));
    box->SetMargins(ZelRect(5, 6, 7, 8));
    // On the screen the client area takes x from 10 + 5 = 15 up to, but not including, 10 + 100 -
    // 7 = 103, and y from 16 up to, but not including, 52.
    EXPECT_TRUE(box->InClient(ZelPoint(15, 16)));    // left and top edges inside
    EXPECT_FALSE(box->InClient(ZelPoint(14, 16)));
    EXPECT_FALSE(box->InClient(ZelPoint(103, 30)));  // right edge outside
    EXPECT_TRUE(box->InClient(ZelPoint(102, 51)));
    EXPECT_FALSE(box->InClient(ZelPoint(50, 52)));   // bottom edge outside
    // The client is 88 wide, so x = 93 lies outside it and is counted from the box's own corner:
    // 10 + 93 = 103.
    ZelPoint inMargin(100 - 7, 0);
    box->ClientToScreen(&inMargin);
    EXPECT_EQ(inMargin, ZelPoint(103, 10));  // not shifted by the margins
    ZelPoint inside(0, 0);
    box->ClientToScreen(&inside);
    EXPECT_EQ(inside, ZelPoint(15, 16));
    ZelPoint client;
    // The margins need 12 across and 14 down, more than the box has, so the client size stops at 0
    // instead of going negative.
    box->SetSize(ZelPoint(4, 4));
    box->GetClientSize(&client);
    EXPECT_EQ(client, ZelPoint(0, 0));
    box->Release();
}

namespace {
// A block that puts what it is given inline, as a table puts it in its cell.
class InlineBox : public ScrollBox {
public:
    InlineBox() : ScrollBox(nullptr) {}
    int32_t AddChild(VekUCNode* node) override { return AddInline(node); }
};
}  // namespace

TEST(BlockRow, RedirectsIntoItsBlockUntilEnded) {
    ScrollBox* page = ScrollBox::Create(nullptr);
    page->SetSize(ZelPoint(200, 100));
    page->AddInline(Box(20, 10));
    BlockRow* blockRow = BlockRow::Create(nullptr);
    page->NewRow(blockRow);
    ScrollBox* block = new InlineBox();
    // The height is left at 0 because ending the block reflows it to its content.
    block->SetSize(ZelPoint(120, 0));
    ASSERT_EQ(blockRow->AddChild(block), 0);
    VekUCNode* inside = Box(30, 12);
    // The page's last row is the block row, which passes the node on to its block. There it lands
    // in a row of the block's own, hence the two parents.
    EXPECT_EQ(page->AddInline(inside), 0);
    EXPECT_EQ(inside->GetParent()->GetParent(), block);
    page->LineBreak(8);  // the spacer and the new row go into the block
    // The row with the node, the spacer and the new, still empty row.
    EXPECT_EQ(RowCount(block), 3);
    // Until this call, whatever goes to the page lands in the block. It gives back the plain row
    // that takes what follows.
    FlowRow* after = blockRow->EndBlock();
    EXPECT_EQ(block->GetSize().y, 12 + 8);  // reflowed
    VekUCNode* outside = Box(5, 5);
    page->AddInline(outside);
    EXPECT_EQ(outside->GetParent(), after);
    EXPECT_EQ(after->GetRowKind(), FlowRow::kPlain);
    page->Release();
}

TEST(FlowRow, KeepsAnyLayoutItIsGivenAndPassesItOn) {
    UiWorld world;
    struct LayoutCase {
        const char* what;
        VekKIVLayout layout;
    } cases[] = {
        {"aligned", {1, 2, 0, 0}},
        {"wide codes", {300, -200, 0, 0}},
        {"a point", {2, 1, 7, -9}},
        {"aligned again", {0, 0, 0, 0}},
        {"open and negative codes", {3, -1, 0, 0}},
        {"open codes", {3, 3, 0, 0}},
    };
    ScrollBox* box = ScrollBox::Create(world.engine);
    box->SetSize(ZelPoint(100, 100));
    FlowRow* row = box->NewRow(nullptr);
    row->SetRowKind(FlowRow::kParagraph);
    // The same row takes the layouts one after another, so a plain one after a wide one or a point
    // must leave nothing of the earlier values behind.
    for (const LayoutCase& c : cases) {
        row->SetLayout(c.layout);
        VekKIVLayout got;
        row->GetLayout(&got);
        EXPECT_EQ(std::vector<int32_t>({got.hAlign, got.vAlign, got.x, got.y}),
                  std::vector<int32_t>({c.layout.hAlign, c.layout.vAlign, c.layout.x, c.layout.y}))
            << c.what;
    }
    // An overflow's continuation row takes the layout along.
    row->SetLayout(cases[2].layout);
    // Two nodes of 60 do not fit in 100, so the second one makes the continuation row.
    box->AddInline(Box(60, 10));
    box->AddInline(Box(60, 10));
    ASSERT_EQ(RowCount(box), 2);
    VekKIVLayout copied;
    static_cast<FlowRow*>(row->GetNext())->GetLayout(&copied);
    EXPECT_EQ(std::vector<int32_t>({copied.hAlign, copied.vAlign, copied.x, copied.y}),
              std::vector<int32_t>({2, 1, 7, -9}));
    box->Release();
}

TEST(FlowRow, KindsSumsAndOffsetsPastTheirSmallFieldsStayExact) {
    UiWorld world;
    ScrollBox* box = ScrollBox::Create(world.engine);
    box->SetSize(ZelPoint(100, 100));
    FlowRow* row = box->NewRow(nullptr);
    row->SetRowKind(70000);  // kept to 16 bits
    // 70000 - 65536 = 4464; the continuation row below must get this kept value as well.
    EXPECT_EQ(row->GetRowKind(), 4464);
    EXPECT_EQ(row->GetDumpText().ToUtf8String(), "kind 4464");
    box->AddInline(Box(60, 10));
    box->AddInline(Box(60, 10));
    ASSERT_EQ(RowCount(box), 2);
    EXPECT_EQ(static_cast<FlowRow*>(row->GetNext())->GetRowKind(), 4464);
    row->SetRowKind(FlowRow::kBreak);
    EXPECT_EQ(row->GetRowKind(), FlowRow::kBreak);

    // Widths that add up past 32 bits: the content width is saturated, and
    // exact again once they no longer do.
    FlowRow* wide = box->NewRow(nullptr);
    // Without wrapping all three nodes stay in this row, whatever their widths add up to.
    wide->SetWrap(0);
    VekUCNode* huge = Box(INT32_MAX, 5);
    for (VekUCNode* n : {huge, Box(INT32_MAX, 5), Box(10, 7)}) ASSERT_EQ(wide->AddChild(n), 0);
    ZelPoint content;
    wide->GetContentSize(&content);
    EXPECT_EQ(content, ZelPoint(INT32_MAX, 7));
    huge->Remove();
    huge->Release();
    // INT32_MAX + 10 is still too large, so the result stays saturated after one of the two huge
    // nodes has gone.
    wide->GetContentSize(&content);
    EXPECT_EQ(content, ZelPoint(INT32_MAX, 7));
    // Now the sum is -20 + 10. A sum that had itself been cut to 32 bits earlier could not come
    // back to -10.
    wide->GetFirstChild()->SetSize(ZelPoint(-20, 5));
    wide->GetContentSize(&content);
    EXPECT_EQ(content, ZelPoint(-10, 7));
    wide->SetWrap(1);
    wide->GetFirstChild()->SetSize(ZelPoint(INT32_MAX, 5));
    wide->Reflow();
    // The row had grown to its content, so only the last node moves on.
    EXPECT_EQ(VekUCNodeDump::Tree(wide), "FlowRow @0,20 2147483647x5 kind 0\n  VekUCNode @0,20 2147483647x5\n");

    // Rows whose heights add up past 32 bits before coming back.
    ScrollBox* tall = ScrollBox::Create(world.engine);
    std::vector<FlowRow*> rows;
    // The tops are 0, INT32_MAX, INT32_MAX + 200 and 200. The running sum has to be kept wider
    // than 32 bits; only the coordinate given back is cut, or the last row would be wrong.
    for (int32_t h : {INT32_MAX, 200, -INT32_MAX, 1}) {
        rows.push_back(tall->NewRow(nullptr));
        rows.back()->SetSize(ZelPoint(10, h));
    }
    auto top = [](VekUCNode* r) {
        ZelPoint p;
        r->ClientToScreen(&p);
        return p.y;
    };
    EXPECT_EQ(top(rows[2]), INT32_MAX);  // saturated
    EXPECT_EQ(top(rows[3]), 200);
    EXPECT_EQ(top(rows[3]), 200);  // and again from what was kept
    tall->Release();
    box->Release();
}

// What was remembered about a row's top in one box must not be used in another.
TEST(FlowRow, ARowMovedToAnotherBoxStandsBelowTheRowsThere) {
    UiWorld world;
    auto build = [&](int32_t height) {
        ScrollBox* box = ScrollBox::Create(world.engine);
        box->SetSize(ZelPoint(100, 100));
        for (int32_t i = 0; i < 3; ++i) {
            box->NewRow(nullptr);
            box->AddInline(Box(10, height));
        }
        return box;
    };
    // Built alike, so that each box has seen as many changes.
    ScrollBox* from = build(10);
    ScrollBox* to = build(30);
    auto top = [](VekUCNode* row) {
        ZelPoint p;
        row->ClientToScreen(&p);
        return p.y;
    };
    VekUCNode* moved = from->GetLastChild();
    // Both tops are asked for before the move, so that there is something remembered that could be
    // used wrongly afterwards.
    EXPECT_EQ(top(moved), 20);
    EXPECT_EQ(top(to->GetLastChild()), 60);
    // Taking out the target's last row leaves two there, so the moved row becomes the third again,
    // as it was in its old box.
    VekUCNode* dropped = to->GetLastChild();
    dropped->Remove();
    dropped->Release();
    // The extra reference holds the row while it stands in no box.
    moved->AddRef();
    moved->Remove();
    to->GetLastChild()->AddNext(moved);
    moved->Release();
    // Two rows of 30 stand above it now; 20 would be its place in the old box.
    EXPECT_EQ(top(moved), 60);
    from->Release();
    to->Release();
}

TEST(FlowRow, RowTopsHoldInWhateverOrderTheRowsAreAsked) {
    // More containers than the places a stack is remembered by, some of
    // them long, scroll boxes (with a top margin) and plain nodes, asked in
    // turn: rows near the one asked before (on either side), anywhere, or
    // after a row's height or the rows themselves changed.
    std::mt19937 rng(15);
    std::vector<VekUCNode*> boxes;
    std::vector<int32_t> origins;
    for (int32_t b = 0; b < 12; ++b) {
        VekUCNode* box;
        // Scroll boxes stay at 0 and start their rows below a top margin of b + 1. Plain nodes
        // stand at 1000 + b, so a top taken from the wrong box is easy to see.
        if (b % 2 == 0) {
            ScrollBox* scrolled = ScrollBox::Create(nullptr);
            scrolled->SetMargins(ZelRect(0, b + 1, 0, 0));
            box = scrolled;
            origins.push_back(b + 1);
        } else {
            box = Box(100, 100);
            box->SetPos(ZelPoint(0, 1000 + b));
            origins.push_back(1000 + b);
        }
        // Boxes 0, 3, 6 and 9 get 300 rows, the others between 4 and 14. Heights run from 0 to 19,
        // so neighbouring rows can share a top.
        int32_t rows = b % 3 == 0 ? 300 : 3 + b;
        for (int32_t i = 0; i < rows; ++i) {
            FlowRow* row = FlowRow::Create(nullptr);
            row->SetSize(ZelPoint(10, int32_t(rng() % 20)));
            ASSERT_EQ(box->AddChild(row), 0);
        }
        boxes.push_back(box);
    }
    std::vector<int32_t> last(boxes.size(), 0);
    for (int step = 0; step < 20000; ++step) {
        size_t b = rng() % boxes.size();
        VekUCNode* box = boxes[b];
        std::vector<VekUCNode*> rows;
        for (VekUCNode* r = box->GetFirstChild(); r; r = r->GetNext()) rows.push_back(r);
        int32_t count = int32_t(rows.size());
        // One step in four asks for any row; the others stay within three rows of the one last
        // asked for in that box. The result is clamped because it may fall off either end or rows
        // may have gone.
        int32_t at = rng() % 4 == 0 ? int32_t(rng() % count) : last[b] + int32_t(rng() % 7) - 3;
        at = std::clamp(at, 0, count - 1);
        switch (rng() % 16) {
            case 0:
                // This height does not count in the top of the same row. It shows once a later
                // step asks for a row further down, as does a row put in after this one.
                rows[size_t(at)]->SetSize(ZelPoint(10, int32_t(rng() % 20)));
                break;
            case 1:
                // At least two rows stay in each box, so there is one to ask for after the
                // removal.
                if (count > 2) {
                    rows[size_t(at)]->Remove();
                    rows[size_t(at)]->Release();
                    rows.erase(rows.begin() + at);
                    // The count is from before the removal, so the last index is now count - 2.
                    // Otherwise the index names the row that moved up.
                    at = std::min(at, count - 2);
                }
                break;
            case 2: {
                FlowRow* row = FlowRow::Create(nullptr);
                row->SetSize(ZelPoint(10, int32_t(rng() % 20)));
                rows[size_t(at)]->AddNext(row);
                rows.insert(rows.begin() + at + 1, row);
                break;
            }
            default:
                break;
        }
        last[b] = at;
        // Added up afresh from the rows each time, so it cannot share a mistake with what the rows
        // remember.
        int64_t expected = origins[b];
        for (int32_t i = 0; i < at; ++i) expected += rows[size_t(i)]->GetSize().y;
        ZelPoint p;
        rows[size_t(at)]->ClientToScreen(&p);
        ASSERT_EQ(p.y, expected) << "box " << b << ", row " << at << ", step " << step;
    }
    for (VekUCNode* box : boxes) box->Release();
}
