/*
 * Keeps a tree of counted nodes and walks it to draw, deliver messages and run updates. The
 * insertion methods and the two moves go through Link, which keeps the sibling chain, the parent's
 * first child and the update marks in step; Remove and ReleaseAllChild take nodes out again. These
 * also advance shared counters, by which UpdateTree and containers notice that a kept list or sum
 * is out of date. Data that few nodes need sits in side tables keyed by node address.
 */
#include "vekstdui/VekUCNode.h"

#include <algorithm>

#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekKIVFrame.h"
#include "zelcore/ZelAddressSanitizer.h"
#include "zelcore/ZelLogText.h"
#include "zelcore/ZelSideTable.h"
#include "zelcore/ZelSmallPool.h"

ZelSmallPool::Range VekUCNode::s_range;

// Never destroyed, so that nodes may be freed at any point of the exit.
// Inline in operator new, as every node of a page is made through it.
inline ZelSmallPool& VekUCNode::NodePool() {
    static ZelSmallPool* pool = [] {
        ZelSmallPool* made = ZelSmallPool::MakeLargest();
        s_range = made->GetRange();
        return made;
    }();
    return *pool;
}

// Under AddressSanitizer nodes come from ZelObject, which then steps aside
// for the sanitizer's allocator.
void* VekUCNode::operator new(size_t size) {
    return ZEL_ADDRESS_SANITIZER ? ZelObject::operator new(size) : NodePool().AllocInRange(size);
}

void VekUCNode::operator delete(void* p, size_t size) {
    if (ZEL_ADDRESS_SANITIZER) ZelObject::operator delete(p, size);
    else NodePool().Free(p);
}

struct VekUCNode::Extra {
    intptr_t userValue = 0;
    std::unique_ptr<SideRecord> side;
    ZelPoint anim[3];
    int32_t commandId = 0;
    bool split = false;
};

// Never destroyed, so that nodes may be freed at any point of the exit.
ZelSideTable<VekUCNode::Extra>& VekUCNode::Extras() {
    static auto* table = new ZelSideTable<Extra>;
    return *table;
}

VekUCNode::VekUCNode(VekKIVEngine* engine, VekKIVFrame* frame)
    : m_engineSlot(engine ? engine->GetSlot() : 0), m_frameSlot(frame ? frame->GetSlot() : 0) {
    if (frame) {
        m_pos = frame->pos;
        m_size = frame->size;
    }
}

ZelSideTable<ZelPoint>& VekUCNode::AgreedAnimPositions() {
    static auto* table = new ZelSideTable<ZelPoint>;
    return *table;
}

VekUCNode::~VekUCNode() {
    // The tables are keyed by address, and the pool may give this address to a later node, so no
    // entry may outlive its node.
    if (m_hasExtra) Extras().Drop(this);
    if (m_hasAnimPos) AgreedAnimPositions().Drop(this);
}

void VekUCNode::Free() {
    ReleaseAllChild();
    // Only a node released by mistake while still linked gets here with a
    // parent; unlinking keeps the parent's links valid.
    Remove();
}

void VekUCNode::Releasei() { delete this; }

ZelString VekUCNode::Quoted(const ZelString& text) {
    return ZelString::FromUtf8String(ZelLogText::Quote(text.ToUtf8String()));
}

uint32_t VekUCNode::s_updateLinkGeneration = 0;
uint32_t VekUCNode::s_childGeneration = 0;

VekKIVEngine* VekUCNode::GetEngine() const { return VekKIVEngine::FromSlot(m_engineSlot); }

VekKIVFrame* VekUCNode::GetFrame() const { return VekKIVFrame::FromSlot(m_frameSlot); }

// The node must be unlinked, and prev and next must be neighbours. Under a parent, the first
// child's m_prev holds the last child: with children A and B, adding C after B sets B's next and
// A's prev to C, while adding C before A makes C first with B as its prev. An only child ends up
// as its own prev. No reference is taken here; the caller's passes to the tree.
void VekUCNode::Link(VekUCNode* node, VekUCNode* parent, VekUCNode* prev, VekUCNode* next) {
    node->m_parent = parent;
    node->m_prev = prev;
    node->m_next = next;
    if (!parent) {
        if (prev) prev->m_next = node;
        if (next) next->m_prev = node;
    } else {
        VekUCNode* first = parent->m_firstChild;
        VekUCNode* last = first ? first->m_prev : nullptr;
        if (prev) prev->m_next = node;
        else first = node;
        if (next) next->m_prev = node;
        else last = node;
        parent->m_firstChild = first;
        if (first) first->m_prev = last;  // null only after linking beside a node outside the list
        parent->NoteChildChange();
    }
    // Asked at linking, since a virtual call made in the base constructor would not reach a
    // derived class's override.
    node->m_takesUpdates = node->TakesUpdates();
    if (node->CarriesUpdates()) {
        // Every node above a marked one is marked: the walk stops at the
        // first that is.
        for (VekUCNode* up = parent; up && !up->m_updatesBelow; up = up->m_parent) up->m_updatesBelow = 1;
        NoteUpdateLinkChange();
    }
}

void VekUCNode::AddPre(VekUCNode* node) {
    if (!node || node == this) return;
    // Unlinking comes first so that GetPrev is read from the list without node: if node stood just
    // before this one, the old value would link it to itself.
    node->Remove();
    Link(node, m_parent, GetPrev(), this);
}

void VekUCNode::AddNext(VekUCNode* node) {
    if (!node || node == this) return;
    node->Remove();
    Link(node, m_parent, this, m_next);
}

void VekUCNode::AddLast(VekUCNode* node) {
    if (!node || node == this) return;
    node->Remove();
    VekUCNode* last = this;
    if (m_parent && m_parent->m_firstChild) {
        last = m_parent->GetLastChild();
    } else {
        while (last->m_next) last = last->m_next;
    }
    Link(node, m_parent, last, nullptr);
}

int32_t VekUCNode::AddChild(VekUCNode* node) {
    // A node with any link is refused, even a parent set by SetParent alone, and a refused node's
    // reference stays with the caller.
    if (m_leaf || !node || node == this || node->m_parent || node->m_prev || node->m_next) return -1;
    Link(node, this, GetLastChild(), nullptr);
    return 0;
}

void VekUCNode::AddChildFirst(VekUCNode* node) {
    if (m_leaf || !node || node == this || node->m_parent || node->m_prev || node->m_next) return;
    Link(node, this, nullptr, m_firstChild);
}

// Releases nothing, so the tree's reference goes back to the caller. Taking C from A, B, C makes B
// the last: B's next becomes null and A's prev becomes B. Taking the only child leaves the parent
// with no first child.
void VekUCNode::Remove() {
    // Under a parent, every linked node has a previous one (the first child
    // the last).
    bool linked = m_prev || m_next;
    if (linked && m_parent) {
        VekUCNode* first = m_parent->m_firstChild;
        VekUCNode* last = first ? first->m_prev : nullptr;
        VekUCNode* prev = this == first ? nullptr : m_prev;
        if (prev) prev->m_next = m_next;
        else first = m_next;
        if (m_next) m_next->m_prev = prev;
        else last = prev;
        m_parent->m_firstChild = first;
        if (first) first->m_prev = last;
        m_parent->NoteChildChange();
    } else if (linked) {
        if (m_prev) m_prev->m_next = m_next;
        if (m_next) m_next->m_prev = m_prev;
    }
    // A parent set by SetParent alone survives, as such a node has no sibling links and does not
    // count as linked.
    if (linked) {
        if (CarriesUpdates()) NoteUpdateLinkChange();
        m_parent = nullptr;
    }
    m_prev = m_next = nullptr;
}

// Later children are drawn over earlier ones, so the front is the end of the list. Remove clears
// m_parent, hence the copy, and Link is then given the last child of the shortened list.
void VekUCNode::MoveToFront() {
    VekUCNode* parent = m_parent;
    if (!parent || parent->GetLastChild() == this) return;
    Remove();
    Link(this, parent, parent->GetLastChild(), nullptr);
}

void VekUCNode::MoveToBackground() {
    VekUCNode* parent = m_parent;
    if (!parent || parent->m_firstChild == this) return;
    Remove();
    Link(this, parent, nullptr, parent->m_firstChild);
}

void VekUCNode::ReleaseAllChild() {
    // The first child is cut off before its release, so that whatever the
    // release runs finds the list whole (and may change it).
    while (VekUCNode* child = GetFirstChild()) {
        m_firstChild = child->m_next;
        // The new first child takes over the link to the last one: with A, B, C, cutting A off
        // leaves B's prev at C.
        if (m_firstChild) m_firstChild->m_prev = child->m_prev;
        child->m_parent = child->m_next = child->m_prev = nullptr;
        if (child->CarriesUpdates()) NoteUpdateLinkChange();
        NoteChildChange();
        child->Release();
    }
}

void VekUCNode::ReleaseAll() {
    ReleaseAllChild();
    Remove();
}

// Adds the position of this node and of each ancestor: for a node at (5, 7) in a root at (100,
// 20), (0, 0) becomes (105, 27).
void VekUCNode::ClientToScreen(ZelPoint* point) {
    point->x += m_pos.x;
    point->y += m_pos.y;
    if (m_parent) m_parent->ClientToScreen(point);
}

VekUCNode::Extra* VekUCNode::FindExtra() const { return m_hasExtra ? &Extras().Get(this) : nullptr; }

VekUCNode::Extra& VekUCNode::GetExtra() {
    m_hasExtra = 1;
    return Extras().Make(this);
}

VekUCNode::SideRecord* VekUCNode::GetSideRecord() const {
    const Extra* extra = FindExtra();
    return extra ? extra->side.get() : nullptr;
}

VekUCNode::SideRecord* VekUCNode::SetSideRecord(std::unique_ptr<SideRecord> record) {
    Extra& extra = GetExtra();
    extra.side = std::move(record);
    return extra.side.get();
}

void VekUCNode::SetCommandId(int32_t id) {
    // Zero is what a node without a record reports, so writing it makes no record; an existing one
    // must still be overwritten. SetUserValue does the same.
    if (id != 0 || m_hasExtra) GetExtra().commandId = id;
}

int32_t VekUCNode::CommandId() const {
    const Extra* extra = FindExtra();
    return extra ? extra->commandId : 0;
}

void VekUCNode::SetUserValue(intptr_t v) {
    if (v != 0 || m_hasExtra) GetExtra().userValue = v;
}

intptr_t VekUCNode::GetUserValue() const {
    const Extra* extra = FindExtra();
    return extra ? extra->userValue : 0;
}

ZelPoint VekUCNode::AgreedAnimPos() const { return m_hasAnimPos ? AgreedAnimPositions().Get(this) : ZelPoint(); }

void VekUCNode::SetAgreedAnimPos(const ZelPoint& p) {
    if (p == ZelPoint()) {
        if (m_hasAnimPos) AgreedAnimPositions().Drop(this);
        m_hasAnimPos = 0;
        return;
    }
    AgreedAnimPositions().Make(this) = p;
    m_hasAnimPos = 1;
}

ZelPoint VekUCNode::AnimPos(AnimSlot slot) const {
    const Extra* extra = FindExtra();
    return extra && extra->split ? extra->anim[slot] : AgreedAnimPos();
}

// The first value that differs splits the positions: with all three at (4, 0), setting the end to
// (10, 0) gives (4, 0), (10, 0), (4, 0). They stay split, even if they become equal again, until
// SetPosEx.
void VekUCNode::SetAnimPos(AnimSlot slot, const ZelPoint& p) {
    Extra* extra = FindExtra();
    if (!extra || !extra->split) {
        const ZelPoint agreed = AgreedAnimPos();
        if (p == agreed) return;
        extra = &GetExtra();
        extra->split = true;
        extra->anim[kInit] = extra->anim[kEnd] = extra->anim[kTgt] = agreed;
    }
    extra->anim[slot] = p;
}

void VekUCNode::ShiftAnimPos(int64_t dx, int64_t dy) {
    // The sum is made in 64 bits and then clamped: 2147483647 moved by 10 stays 2147483647 instead
    // of wrapping.
    auto sat = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    auto shift = [dx, dy, sat](ZelPoint& q) { q = ZelPoint(sat(q.x + dx), sat(q.y + dy)); };
    Extra* extra = FindExtra();
    if (extra && extra->split) {
        for (ZelPoint& q : extra->anim) shift(q);
    } else if (dx != 0 || dy != 0) {
        ZelPoint agreed = AgreedAnimPos();
        shift(agreed);
        SetAgreedAnimPos(agreed);
    }
}

void VekUCNode::SetPosEx(const ZelPoint& p) {
    m_pos = p;
    SetAgreedAnimPos(p);
    // The record stays for its other fields; clearing split makes the agreed position count again.
    if (Extra* extra = FindExtra()) extra->split = false;
}

void VekUCNode::SetSize(const ZelPoint& size) {
    if (size == m_size) return;
    m_size = size;
    if (m_parent) m_parent->NoteChildChange();
}

ZelCanvas* VekUCNode::GetCanvas() {
    if (m_parent) return m_parent->GetCanvas();
    VekKIVEngine* engine = GetEngine();
    return engine ? engine->GetCanvas() : nullptr;
}

void VekUCNode::DrawEx() {
    if (!m_visible) return;
    Paint();
    for (VekUCNode* child = GetFirstChild(); child; child = child->m_next) child->DrawEx();
}

bool VekUCNode::DispatchStopped() const {
    VekKIVEngine* engine = GetEngine();
    return engine && engine->IsDispatchStopped();
}

// Walks without recursion, climbing back by the parent links; root itself is not listed. If A and
// its child B take updates, A's sibling C does not and D does, the result is A, B, D. Marks are
// not cleared when nodes leave, so a marked subtree may yield nothing.
std::vector<VekUCNode*> VekUCNode::FindNodesTakingUpdates(VekUCNode* root) {
    std::vector<VekUCNode*> found;
    // Subtrees that carry no updates are stepped over whole, and the
    // children of a node without the mark below it are not looked at.
    auto marked = [](VekUCNode* node) {
        while (node && !node->CarriesUpdates()) node = node->m_next;
        return node;
    };
    VekUCNode* node = root->m_updatesBelow ? marked(root->GetFirstChild()) : nullptr;
    while (node) {
        if (node->m_takesUpdates) found.push_back(node);
        if (VekUCNode* child = node->m_updatesBelow ? marked(node->GetFirstChild()) : nullptr) {
            node = child;
            continue;
        }
        // Climbs until some level has a later sibling worth visiting, and stops at root before
        // looking at root's own siblings.
        VekUCNode* next = nullptr;
        while (node != root && !(next = marked(node->m_next))) node = node->m_parent;
        node = node == root ? nullptr : next;
    }
    return found;
}

void VekUCNode::UpdateTree() {
    AddRef();
    Update();
    uint32_t generation = s_updateLinkGeneration;
    VekKIVEngine* engine = GetEngine();
    std::vector<VekUCNode*> nodes = engine ? engine->GetNodesToUpdate(this) : FindNodesTakingUpdates(this);
    for (size_t i = 0; i < nodes.size() && !DispatchStopped(); ++i) {
        VekUCNode* node = nodes[i];
        // The list holds plain pointers. The reference keeps this node's address its own until the
        // search below, and unlinking a listed node moves the generation, which discards the old
        // list.
        node->AddRef();
        node->Update();
        if (s_updateLinkGeneration != generation) {
            // The update changed links: the rest comes from the tree as it
            // is now, after this node (nothing, when it left the tree).
            generation = s_updateLinkGeneration;
            nodes = FindNodesTakingUpdates(this);
            auto at = std::find(nodes.begin(), nodes.end(), node);
            // The loop's increment then steps past this node: if A, B, C becomes B, C during B's
            // update, i is set to 0 and C comes next.
            i = at == nodes.end() ? nodes.size() : size_t(at - nodes.begin());
        }
        node->Release();
    }
    Release();
}

int32_t VekUCNode::SendMsg(uint32_t msg, intptr_t p1, intptr_t p2) {
    if (!m_visible) return 0;
    // The handlers may close the form and with it this tree; the references
    // keep the nodes on the stack alive until they return.
    AddRef();
    int32_t r = HandleMsg(msg, p1, p2);
    VekUCNode* child = (r != 0 || DispatchStopped()) ? nullptr : GetFirstChild();
    while (child) {
        child->AddRef();
        r = child->SendMsg(msg, p1, p2);
        // Read only after the handlers have run, as they may have relinked the child. A child they
        // removed has a null next, so delivery ends there.
        VekUCNode* next = (r != 0 || DispatchStopped()) ? nullptr : child->m_next;
        child->Release();
        child = next;
    }
    Release();
    return r;
}

int32_t VekUCNode::BrotherCastMsg(uint32_t msg, intptr_t p1, intptr_t p2) {
    int32_t r = 0;
    VekUCNode* node = m_next;
    while (node) {
        node->AddRef();
        r = node->SendMsg(msg, p1, p2);
        VekUCNode* next = (r != 0 || DispatchStopped()) ? nullptr : node->m_next;
        node->Release();
        node = next;
    }
    return r;
}

int32_t VekUCNode::InClient(const ZelPoint& screen) {
    ZelPoint o;
    ClientToScreen(&o);
    // The far edges are outside: at x 10 with width 5, 10 to 14 are inside. A zero width or height
    // holds no point.
    return screen.x >= o.x && screen.x < o.x + m_size.x && screen.y >= o.y && screen.y < o.y + m_size.y;
}

void VekUCNode::ClientPos(ZelPoint* point) {
    ZelPoint o;
    ClientToScreen(&o);
    point->x -= o.x;
    point->y -= o.y;
}

// Searches depth first, hidden nodes included. A node without an id has 0, so asking for 0 returns
// this node itself when it has none.
VekUCNode* VekUCNode::FindNode(int32_t commandId) {
    if (CommandId() == commandId) return this;
    for (VekUCNode* child = GetFirstChild(); child; child = child->m_next) {
        if (VekUCNode* found = child->FindNode(commandId)) return found;
    }
    return nullptr;
}
