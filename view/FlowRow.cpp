#include "view/FlowRow.h"

#include <algorithm>

#include "view/Geometry.h"

FlowRow::FlowRow(VekKIVEngine* engine) : ScrollBox(engine) { m_derivedBits = kWrapBit; }

FlowRow* FlowRow::Create(VekKIVEngine* engine) { return new FlowRow(engine); }

void FlowRow::SetWrap(int32_t flag) {
    if (flag) m_derivedBits |= kWrapBit;
    else m_derivedBits &= uint8_t(~kWrapBit);
}

VekKIVLayout FlowRow::Layout() const {
    if (m_derivedBits & kSideLayoutBit) return *SideLayout();
    VekKIVLayout layout;
    layout.hAlign = m_hAlign;
    layout.vAlign = m_vAlign;
    return layout;
}

void FlowRow::SetLayout(const VekKIVLayout& layout) {
    auto small = [](int32_t v) { return v >= INT8_MIN && v <= INT8_MAX; };
    if (layout.x == 0 && layout.y == 0 && small(layout.hAlign) && small(layout.vAlign)) {
        m_hAlign = int8_t(layout.hAlign);
        m_vAlign = int8_t(layout.vAlign);
        m_derivedBits &= uint8_t(~kSideLayoutBit);
        return;
    }
    SetSideLayout(layout);
    m_derivedBits |= kSideLayoutBit;
}

void FlowRow::GetContentSize(ZelPoint* out) {
    if (m_contentGeneration != m_childGeneration) {
        m_contentWidth = 0;
        m_contentHeight = 0;
        for (VekUCNode* child = m_firstChild; child; child = child->GetNext()) {
            ZelPoint s = child->GetSize();
            m_contentWidth += s.x;
            m_contentHeight = std::max(m_contentHeight, s.y);
        }
        m_contentGeneration = m_childGeneration;
    }
    *out = ZelPoint(SatInt32(m_contentWidth), m_contentHeight);
}

FlowRow* FlowRow::MakeContinuation() {
    FlowRow* row = Create(GetEngine());
    row->SetWrap(Wraps());
    row->m_kind = m_kind;
    if (m_kind != kPlain) row->SetLayout(Layout());
    row->SetSize(ZelPoint(m_size.x, 0));
    return row;
}

int32_t FlowRow::Attach(VekUCNode* node, int32_t used, const ZelPoint& rowSize) {
    node->SetPos(ZelPoint(used, 0));
    SetSize(rowSize);
    ZelPoint content;
    GetContentSize(&content);  // valid now, so the sum can follow the attach
    int32_t r = VekUCNode::AddChild(node);
    if (r == 0) {
        ZelPoint s = node->GetSize();
        m_contentWidth += s.x;
        m_contentHeight = std::max(m_contentHeight, s.y);
        m_contentGeneration = m_childGeneration;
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
    if (next && next->GetRowKind() == m_kind) {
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
    GetContentSize(&content);
    if (Wraps()) {
        int64_t width = m_contentWidth;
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
            bool summed = m_contentGeneration == m_childGeneration;
            node->AddRef();
            node->Remove();
            // The sums follow the removal unless the node was the tallest,
            // so that a row pushing many nodes on is not summed for each.
            if (summed && s.y < m_contentHeight) {
                m_contentWidth -= s.x;
                m_contentGeneration = m_childGeneration;
            }
            GetContentSize(&content);
            SetSize(ZelPoint(m_size.x, content.y));
            PushToNext(node);
            node->Release();
        }
        GetContentSize(&content);
        SetSize(ZelPoint(m_size.x, content.y));
    } else {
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
        if (FlowRow* row = dynamic_cast<FlowRow*>(node->GetNext())) {
            row->m_stackGeneration = generation;
            row->m_stackOffset = offset;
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
