#pragma once
#include <cstdint>

#include "vekstdui/SlotTable.h"

// A live object named by its number in SlotTable<T> and the number's
// generation, in four bytes where a pointer takes eight, for the many
// objects that each name one of few (an element its view and its page). It
// reads and assigns like a pointer; once the object is gone it gives null.
// T gives its number by GetSlot().
template <class T>
class SlotHandle {
public:
    SlotHandle() = default;
    SlotHandle(T* item) { *this = item; }  // NOLINT: stands for a pointer
    SlotHandle& operator=(T* item) {
        m_slot = item ? item->GetSlot() : 0;
        m_generation = SlotTable<T>::Process().GetGeneration(m_slot);
        return *this;
    }

    T* Get() const { return SlotTable<T>::Process().Get(m_slot, m_generation); }
    operator T*() const { return Get(); }  // NOLINT: stands for a pointer
    T* operator->() const { return Get(); }

private:
    uint16_t m_slot = 0;
    uint8_t m_generation = 0;
};
