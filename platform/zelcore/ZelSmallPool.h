#pragma once
#include <cstddef>
#include <cstdint>

// Memory for the many small objects of a page (nodes, labels, rows,
// elements). Requests up to kMaxSize bytes are rounded up to a class in steps
// of kGrain and carved from blocks of kBlockSize; a freed slot goes onto its
// class's free list and serves the next request of that class. Releasing a
// page therefore costs a store per object, where the C allocator would sort
// and merge its chunks. Larger requests go to the C allocator.
//
// Blocks are not given back while the pool lives, and the process's pool
// lives as long as the process: its footprint is the most small objects that
// were ever alive at once. A pool is used on one thread at a time, as the UI
// makes and frees its objects.
class ZelSmallPool {
public:
    static constexpr size_t kGrain = 16;  // also the alignment of every slot
    static constexpr size_t kMaxSize = 512;
    static constexpr size_t kBlockSize = 64 * 1024;

    ZelSmallPool() = default;
    ~ZelSmallPool();  // gives back its blocks
    ZelSmallPool(const ZelSmallPool&) = delete;
    ZelSmallPool& operator=(const ZelSmallPool&) = delete;

    // At least n bytes, aligned to kGrain; never null.
    void* Alloc(size_t n);
    // Takes back p, which Alloc gave for the same n.
    void Free(void* p, size_t n);
    int32_t GetBlockCount() const { return m_blockCount; }

    // The pool of the whole process; it is never destroyed, so that objects
    // may be freed at any point of the exit.
    static ZelSmallPool& Process();

private:
    struct Slot {
        Slot* next;
    };
    static constexpr size_t kClasses = kMaxSize / kGrain;

    static size_t ClassOf(size_t n) { return n ? (n - 1) / kGrain : 0; }
    void AddBlock();

    Slot* m_free[kClasses] = {};
    char* m_carve = nullptr;  // the unused end of the newest block
    char* m_carveEnd = nullptr;
    void* m_blocks = nullptr;  // newest first, linked through their first word
    int32_t m_blockCount = 0;
};
