#pragma once
#include <sys/single_threaded.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "zelcore/ZelMem.h"

// Memory for the many small blocks of a page: its objects (nodes, labels,
// rows, elements) and the storage of its strings. Requests up to kMaxSize
// bytes are rounded up to a class in steps of kGrain; each block of
// kBlockSize bytes serves one class, so a slot's class follows from its
// address and a slot is freed without its size. A freed slot goes onto its
// class's free list and serves the next request of that class. Releasing a
// page therefore costs a store per block, where the C allocator would sort
// and merge its chunks. Larger requests, and every request once the pool's
// address range is used up, go to the C allocator.
//
// The blocks lie in one range of address space that the pool reserves at
// the start and commits as it takes blocks, so a page of a block that no
// slot has reached yet costs no memory. Blocks are not given back while the
// pool lives, and the process's pool lives as long as the process: its
// footprint is the most small blocks that were ever alive at once. A pool
// may be used from several threads; once the process has more than one,
// each call holds the pool for the few instructions it takes.
class ZelSmallPool {
public:
    // Slots are aligned to kGrain, and to 16 in the classes whose size is a
    // multiple of 16 (as that of every type aligned to 16 is).
    static constexpr size_t kGrain = 8;
    static constexpr size_t kMaxSize = 512;
    static constexpr size_t kBlockSize = 64 * 1024;
    static constexpr size_t kDefaultReserve = size_t(8) << 30;
    static_assert(kDefaultReserve / kGrain <= UINT32_MAX, "a compact link reaches the whole range");

    // Where a pool's blocks lie. A compact link (ZelCompactPtr) to a slot
    // of the pool, or to a part of one, is its distance from the start in
    // grains; the start is the first block's header, which no link names,
    // so that 0 stays free for null.
    struct Range {
        uintptr_t base = 0;
        uintptr_t size = 0;
        uint32_t Pack(const void* p) const {
            uintptr_t offset = uintptr_t(p) - base;
            if (offset >= size) return p ? Outside() : 0;
            return uint32_t(offset / kGrain);
        }
        void* Unpack(uint32_t v) const { return v ? reinterpret_cast<void*>(base + uintptr_t(v) * kGrain) : nullptr; }
        // A link to anything outside the range ends the process.
        [[noreturn]] static uint32_t Outside();
    };

    // Reserves reserve bytes of address space (rounded up to whole blocks);
    // without them every request goes to the C allocator.
    explicit ZelSmallPool(size_t reserve = kDefaultReserve);
    ~ZelSmallPool();  // gives back its range
    ZelSmallPool(const ZelSmallPool&) = delete;
    ZelSmallPool& operator=(const ZelSmallPool&) = delete;

    // At least n bytes, aligned as said at kGrain; never null. Inline, as
    // the page's objects and strings are made of these calls: a slot of the
    // free list or of the newest block here, the rest out of line.
    void* Alloc(size_t n) {
        if (n <= kMaxSize) {
            bool locked = Lock();
            void* p = TakeSlot(ClassOf(n));
            Unlock(locked);
            if (p) return p;
        }
        return AllocSlow(n);
    }
    // Alloc for the objects that compact links name: always a slot of the
    // range. A request the range cannot serve (larger than kMaxSize, or the
    // range used up) ends the process as out of memory.
    void* AllocInRange(size_t n) {
        void* p = Alloc(n);
        if (!Owns(p)) ZelMem::OutOfMemory();
        return p;
    }
    Range GetRange() const { return {uintptr_t(m_base), uintptr_t(m_end - m_base)}; }

    // Takes back p, which Alloc gave (null is ignored).
    void Free(void* p) {
        if (!Owns(p)) {
            std::free(p);
            return;
        }
        Class& k = m_classes[reinterpret_cast<BlockHeader*>(uintptr_t(p) & ~uintptr_t(kBlockSize - 1))->sizeClass];
        bool locked = Lock();
        k.free = new (p) Slot{k.free};
        Unlock(locked);
    }
    // How many bytes the slot at p holds; 0 when p is not a slot of the pool
    // (a block of the C allocator, or null).
    size_t SlotSize(const void* p) const;
    int32_t GetBlockCount() const { return m_blockCount; }

    // The pool of the whole process; it is never destroyed, so that blocks
    // may be freed at any point of the exit. Made on the first call.
    static ZelSmallPool& Process() {
        ZelSmallPool* pool = s_process.load(std::memory_order_acquire);
        return pool ? *pool : MakeProcess();
    }
    // The process pool's range, set when the pool is made.
    static const Range& ProcessRange() { return s_processRange; }
    // A pool with the default range, or the largest smaller one the
    // process's address space allows.
    static ZelSmallPool* MakeLargest();

private:
    struct Slot {
        Slot* next;
    };
    // The start of each block: the class it serves (the rest of its
    // kHeaderSize bytes is unused, so that the slots stay aligned).
    struct BlockHeader {
        uint32_t sizeClass;
    };
    static constexpr size_t kHeaderSize = 16;
    struct Class {
        Slot* free = nullptr;
        char* carve = nullptr;  // the unused end of the class's newest block
        char* carveEnd = nullptr;
        uint32_t blocks = 0;  // taken for the class
    };
    static constexpr size_t kClasses = kMaxSize / kGrain;
    static constexpr size_t kCommitStep = 16 * kBlockSize;
    static constexpr uint32_t kBlocksBeforePopulate = 2;

    static size_t ClassOf(size_t n) { return n ? (n - 1) / kGrain : 0; }
    static size_t ClassSize(size_t c) { return (c + 1) * kGrain; }
    // Nothing else lives in the reserved range, so an address in it is a slot.
    bool Owns(const void* p) const { return uintptr_t(p) - uintptr_t(m_base) < uintptr_t(m_end - m_base); }
    // A slot of class c from its free list or its newest block, else null;
    // the caller holds the pool.
    void* TakeSlot(size_t c) {
        Class& k = m_classes[c];
        if (Slot* slot = k.free) {
            k.free = slot->next;
            return slot;
        }
        if (k.carve == k.carveEnd) return nullptr;
        void* p = k.carve;
        k.carve += ClassSize(c);
        return p;
    }
    // Alloc when neither a free slot nor the newest block serves n.
    void* AllocSlow(size_t n);
    static ZelSmallPool& MakeProcess();
    // A new block for class c; false when the range is used up.
    bool AddBlock(size_t c);
    // Takes the lock unless the process has a single thread (then nothing
    // can run beside the call); says whether it took it, for the matching
    // Unlock.
    bool Lock() { return !__libc_single_threaded && TakeLock(); }
    bool TakeLock();
    void Unlock(bool locked) {
        if (locked) m_lock.clear(std::memory_order_release);
    }

    Class m_classes[kClasses];
    char* m_mapping = nullptr;  // the reservation, as mapped
    size_t m_mappingSize = 0;
    char* m_base = nullptr;  // the first block, aligned to kBlockSize
    char* m_taken = nullptr;  // the end of the blocks taken
    char* m_committed = nullptr;  // the end of the part that may be written
    char* m_end = nullptr;
    int32_t m_blockCount = 0;
    std::atomic_flag m_lock = ATOMIC_FLAG_INIT;
    // Defined in the library's source, not inline, so that a library that
    // hides its own symbols still finds this one and not a copy of its own.
    static std::atomic<ZelSmallPool*> s_process;
    static Range s_processRange;
};
