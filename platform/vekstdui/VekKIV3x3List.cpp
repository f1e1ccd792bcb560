/*
 * A list of skin items, reached by position or by id through a linear search.
 */
#include "vekstdui/VekKIV3x3List.h"

#include <cstddef>

#include "vekstdui/VekKIV3x3Item.h"

int32_t VekKIV3x3List::Add(VekKIV3x3Item* item) {
    m_items.push_back(item);
    return GetCount() - 1;
}

VekKIV3x3Item* VekKIV3x3List::GetAt(int32_t position) const {
    return position >= 0 && position < GetCount() ? m_items[size_t(position)] : nullptr;
}

// An unknown id gives index -1, which GetAt turns into null.
VekKIV3x3Item* VekKIV3x3List::Find3x3(uint32_t id) const { return GetAt(Find3x3Index(id)); }

int32_t VekKIV3x3List::Find3x3Index(uint32_t id) const {
    for (int32_t i = 0; i < GetCount(); ++i) {
        // Null entries are skipped, and of items sharing an id the earliest wins.
        if (m_items[size_t(i)] && m_items[size_t(i)]->id == id) return i;
    }
    return -1;
}

void VekKIV3x3List::Empty(int32_t capacity) {
    m_items.clear();
    m_items.shrink_to_fit();
    if (capacity > 0) m_items.reserve(size_t(capacity));
}
