#include "view/FlowRow.h"

#include <algorithm>

#include "view/Geometry.h"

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

void FlowRow::KeepSums(int64_t width, int32_t height) {
    if (width < INT32_MIN || width > INT32_MAX) return;
    m_contentWidth = int32_t(width);
    m_contentHeight = height;
    SetChildrenSummed();
}

FlowRow::Sums FlowRow::ChildSums() {
    if (ChildrenSummed()) return {m_contentWidth, m_contentHeight};
    Sums sums{0, 0};
    for (VekUCNode* child = m_firstChild; child; child = child->GetNext()) {
        ZelPoint s = child->GetSize();
        sums.width += s.x;
        sums.height = std::max(sums.height, s.y);
    }
    KeepSums(sums.width, sums.height);
    return sums;
}

void FlowRow::GetContentSize(ZelPoint* out) {
    Sums sums = ChildSums();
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
    Sums sums = ChildSums();  // taken now, so that the sums can follow the attach
    int32_t r = VekUCNode::AddChild(node);
    if (r == 0) {
        ZelPoint s = node->GetSize();
        KeepSums(sums.width + s.x, std::max(sums.height, s.y));
    }
    return r;
}

int32_t FlowRow::AddChild(VekUCNode* node) {
    if (!node) return -1;
    ZelPoint content;
    GetContentSize(&content);
    int32_t used = content.x;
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
    FlowRow* next = dynamic_cast<FlowRow*>(m_next);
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

void FlowRow::Reflow() {
    ZelPoint content;
    if (Wraps()) {
        int64_t width = ChildSums().width;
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
            bool summed = ChildrenSummed();
            node->AddRef();
            node->Remove();
            // The sums follow the removal unless the node was the tallest,
            // so that a row pushing many nodes on is not summed for each.
            if (summed && s.y < m_contentHeight) KeepSums(int64_t(m_contentWidth) - s.x, m_contentHeight);
            GetContentSize(&content);
            SetSize(ZelPoint(m_size.x, content.y));
            PushToNext(node);
            node->Release();
        }
        GetContentSize(&content);
        SetSize(ZelPoint(m_size.x, content.y));
    } else {
        GetContentSize(&content);
        SetSize(ZelPoint(std::max(m_size.x, content.x), std::max(m_size.y, content.y)));
    }
    int64_t x = 0;
    for (VekUCNode* child = m_firstChild; child; child = child->GetNext()) {
        child->SetPos(ZelPoint(SatInt32(x), child->GetPos().y));
        x += child->GetSize().x;
    }
    ApplyOwnLayout(nullptr);
}

int32_t FlowRow::ApplyLayout(VekUCNode* node, const VekKIVLayout& layout) {
    if (node || !m_firstChild) return 0;
    ZelPoint content;
    GetContentSize(&content);
    int64_t cw = m_size.x;
    int64_t ch = m_size.y;
    int64_t firstX = m_firstChild->GetPos().x;
    int64_t dx = 0;
    bool moveX = true;
    switch (layout.hAlign) {
        case 0: dx = -firstX; break;
        case 1: dx = cw - content.x - firstX; break;
        case 2: dx = (cw >> 1) - (int64_t(content.x) >> 1) - firstX; break;
        default: moveX = false; break;
    }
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
        child->SetPos(ZelPoint(SatInt32(p.x + dx), SatInt32(p.y + dy)));
        // The animation positions move along, so that library moves stay
        // consistent with the aligned place.
        child->ShiftAnimPos(dx, dy);
    }
    return 0;
}

int64_t FlowRow::StackOffset() {
    if (!GetPrev()) return 0;
    const VekUCNode* parent = m_parent;
    if (!parent) {
        int64_t sum = 0;
        for (VekUCNode* row = GetPrev(); row; row = row->GetPrev()) sum += row->GetSize().y;
        return sum;
    }
    uint32_t generation = parent->GetChildGeneration();
    auto valid = [generation](const FlowRow* row) { return row->m_stackGeneration == generation; };
    if (valid(this)) return m_stackOffset;
    // Walk back to the nearest row whose offset is still good, then forward
    // again filling the offsets in, so rows taken in order cost O(1) each.
    VekUCNode* anchor = GetPrev();
    int64_t offset = 0;
    for (; anchor; anchor = anchor->GetPrev()) {
        const FlowRow* row = dynamic_cast<const FlowRow*>(anchor);
        if (row && valid(row)) {
            offset = row->m_stackOffset;
            break;
        }
        if (!anchor->GetPrev()) break;
    }
    for (VekUCNode* node = anchor; node != this; node = node->GetNext()) {
        offset += node->GetSize().y;
        FlowRow* row = dynamic_cast<FlowRow*>(node->GetNext());
        if (row && offset >= INT32_MIN && offset <= INT32_MAX) {
            row->m_stackGeneration = generation;
            row->m_stackOffset = int32_t(offset);
        }
    }
    return offset;
}

void FlowRow::ClientToScreen(ZelPoint* point) {
    if (GetPrev()) {
        VekUCNode* first = m_parent ? m_parent->GetFirstChild() : GetPrev();
        if (!m_parent) {
            while (first->GetPrev()) first = first->GetPrev();
        }
        point->y = SatInt32(point->y + StackOffset() + first->GetPos().y);
    }
    point->x += m_pos.x;
    point->y += m_pos.y;
    if (ScrollBox* box = dynamic_cast<ScrollBox*>(m_parent)) box->ContentToScreen(point);
    else if (m_parent) m_parent->ClientToScreen(point);
}
