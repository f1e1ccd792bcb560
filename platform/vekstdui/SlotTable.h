#pragma once
#include <cstdint>
#include <cstdlib>

// Small numbers for live objects, so that the many objects that name one
// (a node its engine and frame, an element its view) keep two bytes instead
// of a pointer. Slot 0 names none; a slot is given again once its object is
// gone, with the next generation, so that a name kept with its generation
// can tell that its object went.
//
// The table holds no memory of its own beyond its static array (whose pages
// are touched only as far as slots are used) and has nothing to destroy, so
// that objects may come and go at any point of the exit, also after the
// library that holds the table is unloaded.
template <class T>
class SlotTable {
public:
    static constexpr uint32_t kSlots = 1u << 16;

    uint16_t Add(T* item) {
        uint16_t slot = m_freeHead;
        if (slot) {
            m_freeHead = m_entries[slot].nextFree;
        } else {
            if (m_used + 1 >= kSlots) std::abort();  // far more live objects than a process ever has
            slot = uint16_t(++m_used);
        }
        m_entries[slot].item = item;
        return slot;
    }
    void Remove(uint16_t slot) {
        Entry& entry = m_entries[slot];
        entry.item = nullptr;
        ++entry.generation;
        entry.nextFree = m_freeHead;
        m_freeHead = slot;
    }
    T* Get(uint16_t slot) const { return m_entries[slot].item; }
    uint8_t GetGeneration(uint16_t slot) const { return m_entries[slot].generation; }
    // Null unless the slot still holds the object of that generation.
    T* Get(uint16_t slot, uint8_t generation) const {
        const Entry& entry = m_entries[slot];
        return entry.generation == generation ? entry.item : nullptr;
    }

    // The table of one kind of object for the whole process.
    static SlotTable& Process() {
        static constinit SlotTable table;
        return table;
    }

private:
    struct Entry {
        T* item = nullptr;
        uint16_t nextFree = 0;  // the next free slot after this free one (0: none)
        uint8_t generation = 0;
    };
    Entry m_entries[kSlots] = {};
    uint32_t m_used = 0;      // the highest slot given so far
    uint16_t m_freeHead = 0;  // the most recently freed slot (0: none)
};
