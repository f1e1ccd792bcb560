#include "zelcore/ZelSmallPool.h"

#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "zelcore/ZelMem.h"

ZelSmallPool::ZelSmallPool(size_t reserve) {
    size_t blocks = (reserve + kBlockSize - 1) / kBlockSize;
    if (!blocks) return;
    // One block more than asked, so that the first block can start on a
    // block boundary: a slot finds its block's header by rounding down.
    size_t size = (blocks + 1) * kBlockSize;
    void* mapping = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapping == MAP_FAILED) return;
    m_mapping = static_cast<char*>(mapping);
    m_mappingSize = size;
    uintptr_t start = (uintptr_t(m_mapping) + kBlockSize - 1) & ~uintptr_t(kBlockSize - 1);
    m_base = reinterpret_cast<char*>(start);
    m_taken = m_committed = m_base;
    m_end = m_base + blocks * kBlockSize;
}

ZelSmallPool::~ZelSmallPool() {
    if (m_mapping) munmap(m_mapping, m_mappingSize);
}

bool ZelSmallPool::TakeLock() {
    while (m_lock.test_and_set(std::memory_order_acquire)) {
    }
    return true;
}

void* ZelSmallPool::AllocSlow(size_t n) {
    if (n <= kMaxSize) {
        size_t c = ClassOf(n);
        bool locked = Lock();
        // Another thread may have freed a slot since the look without the lock.
        void* p = TakeSlot(c);
        if (!p && AddBlock(c)) p = TakeSlot(c);
        Unlock(locked);
        if (p) return p;
    }
    void* p = std::malloc(n ? n : 1);
    if (!p) ZelMem::OutOfMemory();
    return p;
}

size_t ZelSmallPool::SlotSize(const void* p) const {
    if (!Owns(p)) return 0;
    return ClassSize(reinterpret_cast<const BlockHeader*>(uintptr_t(p) & ~uintptr_t(kBlockSize - 1))->sizeClass);
}

bool ZelSmallPool::AddBlock(size_t c) {
    if (m_taken == m_end) return false;
    if (m_taken == m_committed) {
        size_t step = kCommitStep < size_t(m_end - m_committed) ? kCommitStep : size_t(m_end - m_committed);
        if (mprotect(m_committed, step, PROT_READ | PROT_WRITE) != 0) return false;
        m_committed += step;
    }
    // The tail of the class's old block, smaller than a slot, is left unused.
    char* block = m_taken;
    m_taken += kBlockSize;
    ++m_blockCount;
    size_t size = ClassSize(c);
    Class& k = m_classes[c];
#ifdef MADV_POPULATE_WRITE
    // A class that has filled blocks before will fill this one too: one call
    // maps its pages instead of a fault per page (a kernel without the call
    // faults). The first blocks of a class map only the pages it reaches.
    if (k.blocks >= kBlocksBeforePopulate) madvise(block, kBlockSize, MADV_POPULATE_WRITE);
#endif
    ++k.blocks;
    new (block) BlockHeader{uint32_t(c)};
    k.carve = block + kHeaderSize;
    k.carveEnd = block + kBlockSize - (kBlockSize - kHeaderSize) % size;
    return true;
}

uint32_t ZelSmallPool::Range::Outside() {
    std::fputs("a compact link to an object outside its pool\n", stderr);
    std::abort();
}

ZelSmallPool* ZelSmallPool::MakeLargest() {
    constexpr size_t kMinReserve = size_t(64) << 20;
    auto* pool = new ZelSmallPool;
    for (size_t reserve = kDefaultReserve / 2; !pool->m_base && reserve >= kMinReserve; reserve /= 2) {
        delete pool;
        pool = new ZelSmallPool(reserve);
    }
    return pool;
}

std::atomic<ZelSmallPool*> ZelSmallPool::s_process{nullptr};
ZelSmallPool::Range ZelSmallPool::s_processRange;

ZelSmallPool& ZelSmallPool::MakeProcess() {
    static ZelSmallPool* pool = [] {
        ZelSmallPool* made = MakeLargest();
        s_processRange = made->GetRange();
        return made;
    }();
    s_process.store(pool, std::memory_order_release);
    return *pool;
}
