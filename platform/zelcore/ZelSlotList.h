#pragma once
#include <cstdint>
#include <vector>

// Live objects by a four-byte number, for the many holders of one of a few
// thousand objects that keep the number instead of an eight-byte pointer.
// Number 0 names none; a number is given again once its object is gone.
// Unlike SlotTable it has no bound, and it holds heap storage: its owner
// makes it with the first object and ends it with the last, so that nothing
// of it outlives an unloaded library. Used on one thread.
template <class T>
class ZelSlotList {
public:
    uint32_t Add(T* item) {
        ++m_live;
        if (!m_free.empty()) {
            const uint32_t slot = m_free.back();
            m_free.pop_back();
            m_items[slot - 1] = item;
            return slot;
        }
        m_items.push_back(item);
        return uint32_t(m_items.size());
    }
    // True when the list holds no object any more.
    bool Remove(uint32_t slot) {
        m_items[slot - 1] = nullptr;
        m_free.push_back(slot);
        return --m_live == 0;
    }
    T* Get(uint32_t slot) const { return m_items[slot - 1]; }

private:
    std::vector<T*> m_items;
    std::vector<uint32_t> m_free;
    uint32_t m_live = 0;
};
