#pragma once
#include <cstdint>

// The core library's growable array. The element size s is passed to every
// operation and never stored. Elements are moved bytewise, so only types
// without pointers into themselves may live in it.
class ZelFArray {
public:
    ZelFArray() = default;
    // Inline, as most arrays (the empty strings) have no storage to free.
    ~ZelFArray() {
        if (m_data) FreeStorage();
    }
    ZelFArray(const ZelFArray&) = delete;
    ZelFArray& operator=(const ZelFArray&) = delete;

    int32_t GetCount() const { return m_count; }
    int32_t GetCapacity() const { return m_capacity; }

    // Adds n (uninitialised) elements; when the capacity is exceeded it
    // becomes count + count * 3 / 8 + 32. Returns the old count.
    int32_t Grow(int32_t n, int32_t s);
    // Grows by n, then shifts the elements from index up by n places.
    void InsertGap(int32_t index, int32_t n, int32_t s);
    // Count 0 and storage for exactly capacity elements.
    void Reset(int32_t s, int32_t capacity);
    // Storage for exactly n elements; count and capacity n.
    void Allocate(int32_t n, int32_t s);
    // Removes n elements at index and closes the gap (nothing is destroyed).
    void Remove(int32_t index, int32_t n, int32_t s);
    // Resizes the storage to capacity elements; 0 frees it.
    void Realloc(int32_t capacity, int32_t s);

protected:
    // Frees the storage: count and capacity 0.
    void FreeStorage();
    // Hands the storage of other over to this (empty) array.
    void TakeStorage(ZelFArray& other) {
        if (m_data) FreeStorage();
        m_data = other.m_data;
        m_count = other.m_count;
        m_capacity = other.m_capacity;
        other.m_data = nullptr;
        other.m_count = other.m_capacity = 0;
    }

    void* m_data = nullptr;
    int32_t m_count = 0;
    int32_t m_capacity = 0;
};
