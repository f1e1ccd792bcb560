#pragma once
#include <cstdint>
#include <cstdlib>
#include <vector>

// Small numbers for live objects, so that the many objects that name one
// (a node its engine and frame, an element its view) keep two bytes instead
// of a pointer. Slot 0 names none; a slot is given again once its object is
// gone, with the next generation, so that a name kept with its generation
// can tell that its object went.
template <class T>
class SlotTable {
public:
    uint16_t Add(T* item) {
        uint16_t slot;
        if (!m_free.empty()) {
            slot = m_free.back();
            m_free.pop_back();
        } else {
            if (m_items.size() > UINT16_MAX) std::abort();  // far more live objects than a process ever has
            slot = uint16_t(m_items.size());
            m_items.push_back({});
        }
        m_items[slot].item = item;
        return slot;
    }
    void Remove(uint16_t slot) {
        Entry& entry = m_items[slot];
        entry.item = nullptr;
        ++entry.generation;
        m_free.push_back(slot);
    }
    T* Get(uint16_t slot) const { return m_items[slot].item; }
    uint8_t GetGeneration(uint16_t slot) const { return m_items[slot].generation; }
    // Null unless the slot still holds the object of that generation.
    T* Get(uint16_t slot, uint8_t generation) const {
        const Entry& entry = m_items[slot];
        return entry.generation == generation ? entry.item : nullptr;
    }

    // The table of one kind of object for the whole process; it is never
    // destroyed, so that objects may go at any point of the exit.
    static SlotTable& Process() {
        static auto* table = new SlotTable();
        return *table;
    }

private:
    struct Entry {
        T* item = nullptr;
        uint8_t generation = 0;
    };
    std::vector<Entry> m_items{Entry{}};
    std::vector<uint16_t> m_free;
};
