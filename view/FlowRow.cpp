#include "view/FlowRow.h"

#include <algorithm>
#include <utility>

#include "view/Geometry.h"

namespace {
// Where a container's stack was last measured: the row last asked and its
// offset, as of the container's child generation. A generation names one
// container at one time, so while it holds, the box is the container, the
// row is still one of its rows and every height before it is as it was.
// A mark of another generation is only compared, never followed.
struct StackMark {
    const VekUCNode* box = nullptr;
    // The box as a scroll box, whose content a row is, or null when it is
    // another node (a node's class never changes, so it is found once).
    ScrollBox* scrollBox = nullptr;
    uint32_t generation = 0;
    const VekUCNode* row = nullptr;
    int64_t offset = 0;
    // The rows before the row: a mark far down a long stack takes as many
    // steps to make again.
    int64_t index = 0;
    uint64_t used = 0;
};

constexpr int64_t kNearRows = 64;
bool Far(const StackMark& mark) { return mark.index >= kNearRows; }

// The mark of box among those of the containers asked last, or a slot to
// take for it: the least recently used of the marks near the top of their
// stacks, or of all when none is. A conversion passes through every
// container above a node, and the rows of one are mostly asked in order,
// so a few marks put each row's offset a step or two from one.
StackMark& MarkFor(const VekUCNode* box) {
    static StackMark marks[8];
    static StackMark* last = &marks[0];
    static uint64_t clock = 0;
    if (last->box != box) {
        for (StackMark& mark : marks) {
            if (mark.box == box) {
                last = &mark;
                break;
            }
            if (std::pair(Far(mark), mark.used) < std::pair(Far(*last), last->used)) last = &mark;
        }
    }
    last->used = ++clock;
    return *last;
}

// MarkFor's mark, made again unless it is of box as it stands. A box that
// never had children has no generation to tell it from another at its
// address, so its mark is made each time.
StackMark& CurrentMark(VekUCNode* box) {
    StackMark& mark = MarkFor(box);
    uint32_t generation = box->GetChildGeneration();
    if (mark.box != box || mark.generation != generation || generation == 0) {
        mark.box = box;
        mark.scrollBox = dynamic_cast<ScrollBox*>(box);
        mark.generation = generation;
        mark.row = nullptr;
        mark.index = 0;
    }
    return mark;
}

// The heights of the rows before row, whose previous sibling is prev (not
// null), summed from the mark of their container, which moves to row.
// The walk goes back towards the first row and on towards the mark at
// once, so that a row near either costs as many steps as it is far from it.
int64_t StackOffset(const VekUCNode* row, const VekUCNode* prev, StackMark& mark) {
    if (mark.row == row) return mark.offset;
    const VekUCNode* back = prev;
    const VekUCNode* ahead = mark.row ? row : nullptr;
    int64_t heightsBack = 0;
    int64_t heightsAhead = 0;
    for (int64_t steps = 1;; ++steps, back = back->GetPrev()) {
        heightsBack += back->GetSize().y;
        if (back == mark.row) {
            mark.offset += heightsBack;
            mark.index += steps;
            break;
        }
        if (!back->GetPrev()) {
            mark.offset = heightsBack;
            mark.index = steps;
            break;
        }
        if (ahead) {
            heightsAhead += ahead->GetSize().y;
            ahead = ahead->GetNext();
            if (ahead == mark.row) {
                mark.offset -= heightsAhead;
                mark.index -= steps;
                break;
            }
        }
    }
    mark.row = row;
    return mark.offset;
}
}  // namespace

FlowRow::FlowRow(VekKIVEngine* engine) : ScrollBox(engine) {
    m_derivedBits = kWrapBit;
    SetDerivedField(kVAlignShift, 1);
}

FlowRow* FlowRow::Create(VekKIVEngine* engine) { return new FlowRow(engine); }

void FlowRow::SetWrap(int32_t flag) {
    if (flag) m_derivedBits |= kWrapBit;
    else m_derivedBits &= uint8_t(~kWrapBit);
}

int32_t FlowRow::Kind() const {
    const int16_t* side = SideRowKind();
    return side ? *side : DerivedField(kKindShift);
}

void FlowRow::SetRowKind(int32_t kind) {
    int16_t k = int16_t(kind);
    bool small = k >= 0 && k <= 3;
    SetDerivedField(kKindShift, small ? k : 0);
    SetSideRowKind(small ? nullptr : &k);
}

void FlowRow::SetLayout(const VekKIVLayout& layout) { PackLayout(kLayoutBits, layout); }

FlowRow::Sums FlowRow::ChildSums() const {
    Sums sums;
    int64_t end = m_firstChild ? m_firstChild->GetPos().x : 0;
    for (VekUCNode* child = m_firstChild; child; child = child->GetNext()) {
        ZelPoint p = child->GetPos();
        ZelPoint s = child->GetSize();
        sums.sideBySide = sums.sideBySide && p.x == end;
        end = int64_t(p.x) + s.x;
        sums.width += s.x;
        if (s.y > sums.height) {
            sums.height = s.y;
            sums.tallest = 0;
        }
        if (s.y == sums.height) ++sums.tallest;
    }
    return sums;
}

inline int64_t FlowRow::SummedWidth() const {
    if (!m_firstChild) return 0;
    const VekUCNode* last = GetLastChild();
    return int64_t(last->GetPos().x) + last->GetSize().x - m_firstChild->GetPos().x;
}

void FlowRow::GetContentSize(ZelPoint* out) {
    Sums sums = ChildSums();
    if (sums.sideBySide) SetChildrenSummed();
    *out = ZelPoint(SatInt32(sums.width), sums.height);
}

FlowRow* FlowRow::MakeContinuation() {
    FlowRow* row = Create(GetEngine());
    row->SetWrap(Wraps());
    int32_t kind = Kind();
    row->SetRowKind(kind);
    if (kind != kPlain) row->SetLayout(Layout());
    row->SetSize(ZelPoint(m_size.x, 0));
    return row;
}

int32_t FlowRow::Attach(VekUCNode* node, int32_t used, const ZelPoint& rowSize) {
    node->SetPos(ZelPoint(used, 0));
    SetSize(rowSize);
    // Whether the children stay side by side, taken before the link
    // clears the flag.
    const VekUCNode* last = GetLastChild();
    bool sideBySide = ChildrenSummed() && (!last || int64_t(last->GetPos().x) + last->GetSize().x == used);
    int32_t r = VekUCNode::AddChild(node);
    if (r == 0 && sideBySide) SetChildrenSummed();
    // A node refused for having a parent was moved all the same.
    if (r != 0 && node->GetParent()) node->GetParent()->NoteChildChange();
    return r;
}

int32_t FlowRow::AddChild(VekUCNode* node) {
    if (!node) return -1;
    int32_t used;
    // Only this class's own measures set the flag, so a row that sizes its
    // content otherwise is asked.
    if (ChildrenSummed()) {
        used = SatInt32(SummedWidth());
    } else {
        ZelPoint content;
        GetContentSize(&content);
        used = content.x;
    }
    int32_t cw = m_size.x;
    ZelPoint s = node->GetSize();
    int32_t rowHeight = std::max(m_size.y, s.y);
    if (s.x < 0) {
        // A stretch node takes the rest of the row.
        node->SetSize(ZelPoint(SatInt32(int64_t(cw) - used), s.y));
        return Attach(node, used, ZelPoint(cw, rowHeight));
    }
    if (!Wraps()) {
        return Attach(node, used, ZelPoint(SatInt32(std::max<int64_t>(m_size.x, int64_t(used) + s.x)), rowHeight));
    }
    if (int64_t(cw) >= int64_t(used) + s.x) return Attach(node, used, ZelPoint(cw, rowHeight));
    if (s.x > cw) {
        node->SetSize(ZelPoint(cw, s.y));
        if (used == 0) return AddChild(node);
    }
    FlowRow* row = MakeContinuation();
    AddLast(row);
    return row->AddChild(node);
}

FlowRow* FlowRow::NewRow(FlowRow* row) {
    if (!row) row = Create(GetEngine());
    row->SetWrap(Wraps());
    row->SetPos(ZelPoint(0, 0));
    row->SetSize(ZelPoint(m_size.x, 0));
    AddLast(row);
    return row;
}

void FlowRow::PushToNext(VekUCNode* node) {
    FlowRow* next = dynamic_cast<FlowRow*>(m_next.Get());
    if (next && next->GetRowKind() == Kind()) {
        // Placed by the next row's own reflow, which its container runs next.
        if (next->GetFirstChild()) next->GetFirstChild()->AddPre(node);
        else next->AddChild(node);
        return;
    }
    FlowRow* row = MakeContinuation();
    AddNext(row);
    row->AddChild(node);
}

void FlowRow::PushOverflow() {
    Sums sums = ChildSums();
    int64_t width = sums.width;
    int32_t height = sums.height;
    while (width > m_size.x && m_firstChild) {
        if (m_firstChild == GetLastChild()) {
            ZelPoint s = m_firstChild->GetSize();
            m_firstChild->SetSize(ZelPoint(m_size.x, s.y));
            // A node that will not be narrowed would make this spin.
            if (m_firstChild->GetSize().x == s.x) break;
            width = m_firstChild->GetSize().x;
            continue;
        }
        VekUCNode* node = GetLastChild();
        ZelPoint s = node->GetSize();
        width -= s.x;
        node->AddRef();
        node->Remove();
        // The height follows the removal unless the last of the tallest
        // went, so that a row pushing many nodes on is not walked for each.
        if (s.y == height && --sums.tallest == 0) {
            sums = ChildSums();
            height = sums.height;
        }
        SetSize(ZelPoint(m_size.x, height));
        PushToNext(node);
        node->Release();
    }
}

void FlowRow::Reflow() {
    // Most rows fit: the walk for the heights is left to those that do not.
    if (Wraps() && m_firstChild && (ChildrenSummed() ? SummedWidth() : ChildSums().width) > m_size.x) PushOverflow();
    // Side by side from 0, which gives the content size on the way.
    int64_t x = 0;
    int32_t height = 0;
    bool exact = true;
    for (VekUCNode* child = m_firstChild; child; child = child->GetNext()) {
        exact &= x == int32_t(x);
        child->SetPos(ZelPoint(SatInt32(x), child->GetPos().y));
        ZelPoint s = child->GetSize();
        x += s.x;
        height = std::max(height, s.y);
    }
    int32_t width = SatInt32(x);
    if (Wraps()) SetSize(ZelPoint(m_size.x, height));
    else SetSize(ZelPoint(std::max(m_size.x, width), std::max(m_size.y, height)));
    if (m_firstChild) exact = Align(Layout(), width) && exact;
    if (exact) SetChildrenSummed();
}

int32_t FlowRow::ApplyLayout(VekUCNode* node, const VekKIVLayout& layout) {
    if (node || !m_firstChild) return 0;
    ZelPoint content;
    GetContentSize(&content);
    if (!Align(layout, content.x) && ChildrenSummed()) NoteChildChange();
    return 0;
}

bool FlowRow::Align(const VekKIVLayout& layout, int32_t contentWidth) {
    int64_t cw = m_size.x;
    int64_t ch = m_size.y;
    int64_t firstX = m_firstChild->GetPos().x;
    int64_t dx = 0;
    bool moveX = true;
    switch (layout.hAlign) {
        case 0: dx = -firstX; break;
        case 1: dx = cw - contentWidth - firstX; break;
        case 2: dx = (cw >> 1) - (int64_t(contentWidth) >> 1) - firstX; break;
        default: moveX = false; break;
    }
    bool exact = true;
    for (VekUCNode* child = m_firstChild; child; child = child->GetNext()) {
        ZelPoint p = child->GetPos();
        int64_t h = child->GetSize().y;
        int64_t dy = 0;
        switch (layout.vAlign) {
            case 0: dy = -int64_t(p.y); break;
            case 1: dy = ch - h - p.y; break;
            case 2: dy = (ch >> 1) - (h >> 1) - p.y; break;
            default: break;
        }
        if (!moveX) dx = 0;
        int64_t x = p.x + dx;
        exact &= x == int32_t(x);
        child->SetPos(ZelPoint(SatInt32(x), SatInt32(p.y + dy)));
        // The animation positions move along, so that library moves stay
        // consistent with the aligned place.
        child->ShiftAnimPos(dx, dy);
    }
    return exact;
}

void FlowRow::ClientToScreen(ZelPoint* point) {
    VekUCNode* prev = GetPrev();
    VekUCNode* parent = m_parent;
    if (!parent) {
        // A chain of rows without a container: placed from its first row.
        if (prev) {
            int64_t heights = 0;
            VekUCNode* first = prev;
            for (VekUCNode* row = prev; row; row = row->GetPrev()) {
                heights += row->GetSize().y;
                first = row;
            }
            point->y = SatInt32(point->y + heights + first->GetPos().y);
        }
        point->x += m_pos.x;
        point->y += m_pos.y;
        return;
    }
    StackMark& mark = CurrentMark(parent);
    ScrollBox* box = mark.scrollBox;
    if (prev) point->y = SatInt32(point->y + StackOffset(this, prev, mark) + parent->GetFirstChild()->GetPos().y);
    point->x += m_pos.x;
    point->y += m_pos.y;
    if (box) box->ContentToScreen(point);
    else parent->ClientToScreen(point);
}
