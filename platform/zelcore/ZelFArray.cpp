/*
 * Keeps one untyped block of elements, enlarging it ahead of need and sliding elements bytewise to
 * open or close gaps. An array must get the same s in every call, since all offsets are computed
 * from it. Realloc leaves the count alone, so its callers set the count themselves.
 */
#include "zelcore/ZelFArray.h"

#include <cassert>
#include <cstddef>

#include "zelcore/ZelMem.h"

void ZelFArray::FreeStorage() {
    ZelMem::Free(m_data);
    m_data = nullptr;
    m_count = m_capacity = 0;
}

void ZelFArray::Realloc(int32_t capacity, int32_t s) {
    if (capacity <= 0) {
        ZelMem::Free(m_data);
        m_data = nullptr;
        m_capacity = 0;
        return;
    }
    m_data = ZelMem::Realloc(m_data, ZelMem::CheckedMul(size_t(capacity), size_t(s)));
    m_capacity = capacity;
}

int32_t ZelFArray::Grow(int32_t n, int32_t s) {
    int32_t old = m_count;
    int64_t count = int64_t(m_count) + n;
    if (count > INT32_MAX || count < 0) ZelMem::OutOfMemory();
    m_count = int32_t(count);
    if (m_count > m_capacity) {
        // Spare room keeps repeated small growth from reallocating each time: going from 32 to 33
        // elements gives 33 + 12 + 32 = 77. The 64-bit sum is capped at INT32_MAX.
        int64_t cap = count + count * 3 / 8 + 32;
        if (cap > INT32_MAX) cap = INT32_MAX;
        Realloc(int32_t(cap), s);
    }
    return old;
}

void ZelFArray::InsertGap(int32_t index, int32_t n, int32_t s) {
    assert(index >= 0 && index <= m_count);
    int32_t old = Grow(n, s);
    // Read after Grow, which may have moved the block.
    char* base = static_cast<char*>(m_data);
    ZelMem::Move(base + size_t(index + n) * s, base + size_t(index) * s, size_t(old - index) * s);
}

void ZelFArray::Reset(int32_t s, int32_t capacity) {
    m_count = 0;
    Realloc(capacity, s);
}

void ZelFArray::Allocate(int32_t n, int32_t s) {
    Realloc(n, s);
    m_count = n > 0 ? n : 0;
}

void ZelFArray::Remove(int32_t index, int32_t n, int32_t s) {
    if (n <= 0) return;
    assert(index >= 0 && index + n <= m_count);
    char* base = static_cast<char*>(m_data);
    ZelMem::Move(base + size_t(index) * s, base + size_t(index + n) * s, size_t(m_count - index - n) * s);
    m_count -= n;
}
