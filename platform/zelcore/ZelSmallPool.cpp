#include "zelcore/ZelSmallPool.h"

#include <new>

#include "zelcore/ZelMem.h"

ZelSmallPool::~ZelSmallPool() {
    while (m_blocks) {
        void* next = *static_cast<void**>(m_blocks);
        ZelMem::Free(m_blocks);
        m_blocks = next;
    }
}

void* ZelSmallPool::Alloc(size_t n) {
    if (n > kMaxSize) return ZelMem::Alloc(n);
    size_t c = ClassOf(n);
    if (Slot* slot = m_free[c]) {
        m_free[c] = slot->next;
        return slot;
    }
    size_t size = (c + 1) * kGrain;
    if (size_t(m_carveEnd - m_carve) < size) AddBlock();
    void* p = m_carve;
    m_carve += size;
    return p;
}

void ZelSmallPool::Free(void* p, size_t n) {
    if (!p) return;
    if (n > kMaxSize) {
        ZelMem::Free(p);
        return;
    }
    size_t c = ClassOf(n);
    m_free[c] = new (p) Slot{m_free[c]};
}

void ZelSmallPool::AddBlock() {
    // The tail of the old block, smaller than the request, is left unused.
    char* block = static_cast<char*>(ZelMem::AllocAligned(kBlockSize));
    *reinterpret_cast<void**>(block) = m_blocks;
    m_blocks = block;
    ++m_blockCount;
    m_carve = block + kGrain;  // the link keeps the slots aligned
    m_carveEnd = block + kBlockSize;
}

ZelSmallPool& ZelSmallPool::Process() {
    static ZelSmallPool* pool = new ZelSmallPool;
    return *pool;
}
