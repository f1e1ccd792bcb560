/*
 * Walks a box's children once for each child generation and records each row with its top, a
 * running 64-bit sum of heights, so that lookups can bisect the tops. Refresh must return true
 * before a lookup counts: after a false one both lists are empty and the lookups give -1.
 */
#include "view/RowIndex.h"

#include <algorithm>

#include "view/FlowRow.h"

bool RowIndex::Refresh(VekUCNode& box) {
    if (m_box == &box && m_generation == box.GetChildGeneration()) return m_stacked;
    m_box = &box;
    m_generation = box.GetChildGeneration();
    m_rows.clear();
    m_tops.clear();
    m_stacked = true;
    int64_t top = 0;
    for (VekUCNode* row = box.GetFirstChild(); row; row = row->GetNext()) {
        if (!dynamic_cast<FlowRow*>(row) || (row->GetPrev() && row->GetPos().y != 0) || row->GetSize().y < 0)
            m_stacked = false;
        m_rows.push_back(row);
        m_tops.push_back(top);
        top += row->GetSize().y;
    }
    if (!m_stacked) {
        m_rows.clear();
        m_tops.clear();
    }
    return m_stacked;
}

int32_t RowIndex::RowAt(int64_t y) const {
    // The last row that starts at or above y; the rows before it end at or
    // above its top.
    auto after = std::upper_bound(m_tops.begin(), m_tops.end(), y);
    if (after == m_tops.begin()) return -1;
    size_t index = size_t(after - m_tops.begin()) - 1;
    return y < m_tops[index] + m_rows[index]->GetSize().y ? int32_t(index) : -1;
}

int32_t RowIndex::IndexOf(const VekUCNode* row, int64_t y) const {
    // A row of height 0 shares its top with the next one (heights 20, 0, 30 give tops 0, 20, 20),
    // so the row itself must be compared.
    auto [from, to] = std::equal_range(m_tops.begin(), m_tops.end(), y);
    for (auto at = from; at != to; ++at) {
        size_t index = size_t(at - m_tops.begin());
        if (m_rows[index] == row) return int32_t(index);
    }
    return -1;
}
