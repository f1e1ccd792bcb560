/*
 * Checks the tree that VekUCNode keeps: sibling and parent links, reference counts, message order,
 * animation positions and coordinates. A Probe logs and answers messages, and Order reads a child
 * list in both directions so that a broken back link shows. A new node has a count of 1, which
 * AddChild takes over and Remove hands back. Nodes taken out of a tree are therefore released by
 * the test, while those still linked go with their root.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekKIVFrame.h"
#include "vekstdui/VekUCNode.h"

namespace {
// A node that records the messages it handles and answers with a set value.
class Probe : public VekUCNode {
public:
    explicit Probe(std::string n, int32_t answer = 0) : VekUCNode(nullptr, nullptr), name(std::move(n)), m_answer(answer) {}
    int32_t HandleMsg(uint32_t, intptr_t, intptr_t) override {
        if (log) log->push_back(name);
        return m_answer;
    }
    std::string name;
    std::vector<std::string>* log = nullptr;

private:
    // Any value but 0 ends SendMsg at this node.
    int32_t m_answer;
};

// Joins the children's names along the forward links, then builds the same string along the
// backward links by inserting at the front. The way back takes just the first letter of a name, so
// names must be one letter long, and the children listed must all be Probes for the cast to hold.
std::string Order(VekUCNode* parent) {
    std::string s;
    for (VekUCNode* n = parent->GetFirstChild(); n; n = n->GetNext()) s += static_cast<Probe*>(n)->name;
    std::string back;
    for (VekUCNode* n = parent->GetLastChild(); n; n = n->GetPrev()) back.insert(back.begin(), static_cast<Probe*>(n)->name[0]);
    EXPECT_EQ(s, back) << "forward and backward links disagree";
    return s;
}
}  // namespace

TEST(VekUCNode, SiblingInsertionKeepsParentLinks) {
    Probe* root = new Probe("r");
    Probe* b = new Probe("b");
    ASSERT_EQ(root->AddChild(b), 0);
    b->AddPre(new Probe("a"));    // becomes the first child
    b->AddNext(new Probe("c"));
    // AddLast goes to the end of the chain, not next to b: abc becomes abce. AddPre on the last
    // child e then gives abcde.
    b->AddLast(new Probe("e"));
    root->GetLastChild()->AddPre(new Probe("d"));
    root->AddChildFirst(new Probe("0"));
    EXPECT_EQ(Order(root), "0abcde");
    for (VekUCNode* n = root->GetFirstChild(); n; n = n->GetNext()) EXPECT_EQ(n->GetParent(), root);

    b->Remove();
    EXPECT_EQ(Order(root), "0acde");
    EXPECT_EQ(b->GetParent(), nullptr);
    // b left from the middle; these two leave from the ends, where the parent's own first and last
    // links have to change. The pointers are kept because the test must release the nodes
    // afterwards.
    VekUCNode* first = root->GetFirstChild();
    VekUCNode* last = root->GetLastChild();
    first->Remove();
    last->Remove();
    EXPECT_EQ(Order(root), "acd");
    for (VekUCNode* n : {first, last, static_cast<VekUCNode*>(b)}) n->Release();
    root->Release();
}

TEST(VekUCNode, MovesAndChainsWithoutAParentKeepBothDirections) {
    Probe* root = new Probe("r");
    Probe* a = new Probe("a");
    Probe* b = new Probe("b");
    Probe* c = new Probe("c");
    for (Probe* n : {a, b, c}) root->AddChild(n);
    // The front is the end of the list and the background its start, so abc becomes bca.
    a->MoveToFront();
    EXPECT_EQ(Order(root), "bca");
    a->MoveToBackground();
    EXPECT_EQ(Order(root), "abc");
    c->MoveToBackground();
    EXPECT_EQ(Order(root), "cab");
    // From cab, c goes to the end (abc) and b to the start (bac).
    c->MoveToFront();
    b->MoveToBackground();
    EXPECT_EQ(Order(root), "bac");
    EXPECT_EQ(root->GetFirstChild()->GetPrev(), nullptr);
    // Takes out b and then a, so that c is the only child and its removal has to clear both ends
    // of the list.
    root->GetFirstChild()->Remove();
    root->GetFirstChild()->Remove();
    EXPECT_EQ(Order(root), "c");
    c->Remove();
    EXPECT_EQ(root->GetLastChild(), nullptr);

    // Siblings with no parent: the first of the chain has no previous one.
    a->AddNext(c);
    // AddNext inserts directly after a, so b lands between a and c.
    a->AddNext(b);
    EXPECT_EQ(a->GetNext(), b);
    EXPECT_EQ(c->GetPrev(), b);
    EXPECT_EQ(a->GetPrev(), nullptr);
    b->Remove();
    EXPECT_EQ(a->GetNext(), c);
    EXPECT_EQ(c->GetPrev(), a);
    // The chain is taken apart before the first release, so no node is freed while a neighbour
    // still links to it.
    for (Probe* n : {a, b, c}) n->Remove();
    for (Probe* n : {a, b, c, root}) n->Release();
}

TEST(VekUCNode, AddChildRefusesNullAndParentedNodes) {
    Probe* root = new Probe("r");
    Probe* other = new Probe("o");
    Probe* child = new Probe("c");
    EXPECT_EQ(root->AddChild(nullptr), -1);
    EXPECT_EQ(root->AddChild(child), 0);
    EXPECT_EQ(other->AddChild(child), -1);
    // root has no parent, so a check for a parent alone would let it become its own child.
    EXPECT_EQ(root->AddChild(root), -1);
    other->Release();
    root->Release();
}

TEST(VekUCNode, FreeReleasesTheChildren) {
    Probe* root = new Probe("r");
    Probe* child = new Probe("c");
    root->AddChild(child);
    // The test's own count keeps child alive past root, so that its count and its cleared parent
    // link can be read.
    child->AddRef();
    root->Release();
    EXPECT_EQ(child->GetRefCount(), 1);
    EXPECT_EQ(child->GetParent(), nullptr);
    child->Release();
}

// A node whose Free runs a hook first (a release that reaches back into
// the tree it leaves).
class HookedNode : public VekUCNode {
public:
    explicit HookedNode(std::function<void()> hook) : VekUCNode(nullptr, nullptr), m_hook(std::move(hook)) {}
    void Free() override {
        // The hook is moved out of the member before it is called, so it runs at most once even if
        // Free is entered again from inside it.
        if (m_hook) std::exchange(m_hook, nullptr)();
        VekUCNode::Free();
    }

private:
    std::function<void()> m_hook;
};

TEST(VekUCNode, ReleasingTheChildrenKeepsTheListWholeForEachRelease) {
    Probe* root = new Probe("r");
    Probe* held = new Probe("h");
    Probe* late = new Probe("l");
    std::string seen;
    // The first child's release looks at the list, takes the last child out
    // (its reference with it) and adds a new one, which is released in turn.
    root->AddChild(new HookedNode([&] {
        // The node being released is already off the list, so the hook sees h and l but not the
        // node itself.
        seen = Order(root);
        late->Remove();
        root->AddChild(new Probe("n"));
    }));
    root->AddChild(held);
    root->AddChild(late);
    // held needs a second count to outlive root. late needs none: the hook removes it, and its
    // count comes back to the test. Both end at 1.
    held->AddRef();
    root->Release();
    EXPECT_EQ(seen, "hl");
    for (Probe* n : {held, late}) {
        EXPECT_EQ(n->GetRefCount(), 1);
        EXPECT_EQ(n->GetParent(), nullptr);
        EXPECT_EQ(n->GetNext(), nullptr);
        EXPECT_EQ(n->GetPrev(), nullptr);
        n->Release();
    }
}

TEST(VekUCNode, AnimationPositionsShiftTogetherAndApartOnceSetApart) {
    VekUCNode* node = new VekUCNode(nullptr, nullptr);
    node->ShiftAnimPos(5, -7);
    for (ZelPoint p : {node->GetInitPos(), node->GetEndPos(), node->GetTgtPos()}) EXPECT_EQ(p, ZelPoint(5, -7));
    node->SetEndPos(ZelPoint(1, 1));
    node->SetTgtPos(ZelPoint(2, 2));
    // Each position moves from its own value: x becomes 5 + 10 = 15, 1 + 10 = 11 and 2 + 10 = 12.
    // The y sums, such as -7 + 4294967294, pass INT32_MAX and stop there instead of wrapping.
    node->ShiftAnimPos(10, int64_t(INT32_MAX) * 2);  // kept to the 32-bit range
    EXPECT_EQ(node->GetInitPos(), ZelPoint(15, INT32_MAX));
    EXPECT_EQ(node->GetEndPos(), ZelPoint(11, INT32_MAX));
    EXPECT_EQ(node->GetTgtPos(), ZelPoint(12, INT32_MAX));
    // Sets all four positions, which brings the three animation positions together again after
    // they were set apart.
    node->SetPosEx(ZelPoint(3, 4));
    for (ZelPoint p : {node->GetPos(), node->GetInitPos(), node->GetEndPos(), node->GetTgtPos()}) EXPECT_EQ(p, ZelPoint(3, 4));
    // Back at the origin together, then one set apart from there.
    node->ShiftAnimPos(-3, -4);
    for (ZelPoint p : {node->GetInitPos(), node->GetEndPos(), node->GetTgtPos()}) EXPECT_EQ(p, ZelPoint(0, 0));
    // Setting the value it already has must change nothing; the next call moves the initial
    // position alone, and the end position stays at the origin.
    node->SetInitPos(ZelPoint(0, 0));
    node->SetInitPos(ZelPoint(6, 0));
    EXPECT_EQ(node->GetInitPos(), ZelPoint(6, 0));
    EXPECT_EQ(node->GetEndPos(), ZelPoint(0, 0));
    EXPECT_EQ(node->GetUserValue(), 0);
    node->SetUserValue(-9);
    EXPECT_EQ(node->GetUserValue(), -9);
    node->Release();
}

TEST(VekUCNode, MadeFromAFrameTakesItsPositionAndSize) {
    VekKIVFrame* frame = VekKIVFrame::CreateFrame(0);
    EXPECT_GE(frame->size.y, 18);
    frame->pos = ZelPoint(3, 4);
    frame->size = ZelPoint(50, 20);
    VekUCNode* node = new VekUCNode(nullptr, frame);
    EXPECT_EQ(node->GetPos(), ZelPoint(3, 4));
    EXPECT_EQ(node->GetSize(), ZelPoint(50, 20));
    node->SetSize(ZelPoint(-1, 0));  // stored as given
    EXPECT_EQ(node->GetSize(), ZelPoint(-1, 0));
    node->Release();
    VekKIVFrame::DeleteFrame(frame);
}

TEST(VekUCNode, KeepsItsEngineAndFrameWhileOthersComeAndGo) {
    VekKIVEngine* gone = VekKIVEngine::Create();
    VekKIVFrame* goneFrame = VekKIVFrame::CreateFrame(0);
    VekKIVEngine* engine = VekKIVEngine::Create();
    VekKIVFrame* frame = VekKIVFrame::CreateFrame(0);
    VekUCNode* node = new VekUCNode(engine, frame);
    // Once these are gone, later and laterFrame may take their place. node must still lead to its
    // own engine and frame, not to whatever came or went around them.
    gone->Release();
    VekKIVFrame::DeleteFrame(goneFrame);
    VekKIVEngine* later = VekKIVEngine::Create();
    VekKIVFrame* laterFrame = VekKIVFrame::CreateFrame(0);
    VekUCNode* other = new VekUCNode(later, laterFrame);
    EXPECT_EQ(node->GetEngine(), engine);
    EXPECT_EQ(node->GetFrame(), frame);
    EXPECT_EQ(other->GetEngine(), later);
    EXPECT_EQ(other->GetFrame(), laterFrame);
    VekUCNode* bare = new VekUCNode(nullptr, nullptr);
    EXPECT_EQ(bare->GetEngine(), nullptr);
    EXPECT_EQ(bare->GetFrame(), nullptr);
    // The nodes go first, while the engines and frames they refer to still exist.
    for (VekUCNode* n : {node, other, bare}) n->Release();
    engine->Release();
    later->Release();
    VekKIVFrame::DeleteFrame(frame);
    VekKIVFrame::DeleteFrame(laterFrame);
}

TEST(VekUCNode, SendMsgStopsAtTheFirstAnswerAndSkipsHiddenNodes) {
    std::vector<std::string> log;
    Probe* root = new Probe("r");
    Probe* hidden = new Probe("h", 1);
    Probe* a = new Probe("a");
    Probe* b = new Probe("b", 7);
    Probe* c = new Probe("c");
    for (Probe* p : {root, hidden, a, b, c}) p->log = &log;
    hidden->SetVisible(0);
    root->AddChild(hidden);
    root->AddChild(a);
    root->AddChild(b);
    root->AddChild(c);
    // The root is asked first, then its children in order. hidden comes first and would answer 1,
    // so the 7 shows it was passed over; a answers 0 and lets the message go on, and b ends it
    // before c.
    EXPECT_EQ(root->SendMsg(1, 0, 0), 7);
    EXPECT_EQ(log, (std::vector<std::string>{"r", "a", "b"}));
    root->Release();
}

TEST(VekUCNode, CoordinatesAndHitTest) {
    Probe* root = new Probe("r");
    Probe* child = new Probe("c");
    root->SetPos(ZelPoint(10, 20));
    child->SetPos(ZelPoint(5, 6));
    child->SetSize(ZelPoint(4, 3));
    root->AddChild(child);
    ZelPoint p(1, 1);
    // Each level adds its position: 1 + 5 + 10 = 16 and 1 + 6 + 20 = 27. ClientPos takes the same
    // sums off again.
    child->ClientToScreen(&p);
    EXPECT_EQ(p, ZelPoint(16, 27));
    child->ClientPos(&p);
    EXPECT_EQ(p, ZelPoint(1, 1));
    // On the screen the child starts at (15, 26) and is 4 x 3, so x 15 to 18 and y 26 to 28 are
    // inside.
    EXPECT_TRUE(child->InClient(ZelPoint(15, 26)));
    EXPECT_FALSE(child->InClient(ZelPoint(19, 26)));  // right edge exclusive
    EXPECT_FALSE(child->InClient(ZelPoint(15, 29)));  // bottom edge exclusive
    root->Release();
}
