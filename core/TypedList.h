#pragma once
#include <cstdint>
#include <new>
#include <utility>

#include "zelcore/ZelFArray.h"

// A list of T on ZelFArray. New elements are constructed in their slots and
// destroyed before their range is removed. T must not point into itself
// (the array moves its elements bytewise).
template <class T>
class TypedList : public ZelFArray {
public:
    static constexpr int32_t kSize = int32_t(sizeof(T));

    TypedList() = default;
    ~TypedList() { Clear(0); }
    TypedList(const TypedList&) = delete;
    TypedList& operator=(const TypedList&) = delete;

    T& GetAt(int32_t i) { return static_cast<T*>(m_data)[i]; }
    const T& GetAt(int32_t i) const { return static_cast<const T*>(m_data)[i]; }

    // Appends n default elements; returns the first new index.
    int32_t AddEmpty(int32_t n) {
        int32_t first = Grow(n, kSize);
        for (int32_t i = first; i < first + n; ++i) new (&GetAt(i)) T();
        return first;
    }
    void InsertEmpty(int32_t index, int32_t n) {
        InsertGap(index, n, kSize);
        for (int32_t i = index; i < index + n; ++i) new (&GetAt(i)) T();
    }
    // Appends a copy of v (which may be an element of this list); returns its
    // index.
    int32_t Add(const T& v) {
        T copy(v);
        int32_t i = AddEmpty(1);
        GetAt(i) = std::move(copy);
        return i;
    }
    void RemoveAt(int32_t start, int32_t n) {
        for (int32_t i = start; i < start + n; ++i) GetAt(i).~T();
        Remove(start, n, kSize);
    }
    // Destroys every element: count 0, storage for capacity elements.
    void Clear(int32_t capacity) {
        for (int32_t i = 0; i < m_count; ++i) GetAt(i).~T();
        ZelFArray::Reset(kSize, capacity);
    }
};
