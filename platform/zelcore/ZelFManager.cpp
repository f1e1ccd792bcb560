/*
 * Keeps pairs of id and item in a vector and finds them by linear search, so a lookup takes longer
 * as the table grows. AddItem searches before it appends, which keeps ids unique, and a position
 * once returned stays valid until Free empties the table.
 */
#include "zelcore/ZelFManager.h"

ZelFManager* ZelFManager::Create() { return new ZelFManager(); }

void ZelFManager::Free() {
    // Emptied before the releases, so an item that looks back at the table
    // while it goes sees no dangling entries.
    std::vector<Entry> items;
    items.swap(m_items);
    for (Entry& e : items) e.item.Reset();
}

void ZelFManager::Releasei() { delete this; }

int32_t ZelFManager::SaveToStream(ZelStream*) { return -1; }

int32_t ZelFManager::LoadFmStream(ZelStream*) { return -1; }

int32_t ZelFManager::AddItem(int32_t id, ZelIoObject* item) {
    if (!item) return -1;
    int32_t index = GetIndexByIdName(id);
    if (index >= 0) {
        // Only the reference changes; the entry keeps its id and place, so positions held by
        // callers now lead to the new item.
        m_items[size_t(index)].item.Set(item);
        return index;
    }
    m_items.push_back({id, ZelRef<ZelIoObject>(item)});
    return int32_t(m_items.size()) - 1;
}

ZelIoObject* ZelFManager::GetItemByIdNamei(int32_t id) const {
    int32_t index = GetIndexByIdName(id);
    return index >= 0 ? m_items[size_t(index)].item.Get() : nullptr;
}

int32_t ZelFManager::GetIndexByIdName(int32_t id) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].id == id) return int32_t(i);
    return -1;
}

ZelIoObject* ZelFManager::GetItemByIndexi(int32_t index) const {
    return index >= 0 && size_t(index) < m_items.size() ? m_items[size_t(index)].item.Get() : nullptr;
}
