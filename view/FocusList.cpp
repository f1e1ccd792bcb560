/*
 * Stores each focus entry as a head, plus a tail only when it has a second or third node; GetAt
 * joins the two again.
 */
#include "view/FocusList.h"

int32_t FocusList::Add(const FocusEntry& entry) {
    const int32_t i = m_heads.Add(Head{entry.element, entry.node});
    if (entry.second || entry.third) m_tails.Add(Tail{i, entry.second, entry.third});
    return i;
}

// Binary search for the first tail not below i; it relies on Add appending tails in rising index
// order.
const FocusList::Tail* FocusList::FindTail(int32_t i) const {
    int32_t low = 0;
    int32_t high = m_tails.GetCount();
    while (low < high) {
        const int32_t mid = low + (high - low) / 2;
        if (m_tails.GetAt(mid).index < i) low = mid + 1;
        else high = mid;
    }
    return low < m_tails.GetCount() && m_tails.GetAt(low).index == i ? &m_tails.GetAt(low) : nullptr;
}

FocusEntry FocusList::GetAt(int32_t i) const {
    const Head& head = m_heads.GetAt(i);
    const Tail* tail = FindTail(i);
    return FocusEntry{head.element, head.node, tail ? tail->second : nullptr, tail ? tail->third : nullptr};
}

void FocusList::Clear() {
    m_heads.Clear();
    // Indexes restart at 0, so tails left behind would attach to new entries.
    m_tails.Clear();
}
