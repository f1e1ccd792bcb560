#pragma once
#include <cstdint>
#include <cstdlib>
#include <vector>

// Small numbers for live objects, so that the many nodes that name one
// (their engine, their frame) keep two bytes instead of a pointer. Slot 0
// names none; a slot is given again once its object is gone.
template <class T>
class SlotTable {
public:
    uint16_t Add(T* item) {
        uint16_t slot;
        if (!m_free.empty()) {
            slot = m_free.back();
            m_free.pop_back();
            m_items[slot] = item;
        } else {
            if (m_items.size() > UINT16_MAX) std::abort();  // far more live objects than a process ever has
            slot = uint16_t(m_items.size());
            m_items.push_back(item);
        }
        return slot;
    }
    void Remove(uint16_t slot) {
        m_items[slot] = nullptr;
        m_free.push_back(slot);
    }
    T* Get(uint16_t slot) const { return m_items[slot]; }

    // The table of one kind of object for the whole process; it is never
    // destroyed, so that objects may go at any point of the exit.
    static SlotTable& Process() {
        static auto* table = new SlotTable();
        return *table;
    }

private:
    std::vector<T*> m_items{nullptr};
    std::vector<uint16_t> m_free;
};
