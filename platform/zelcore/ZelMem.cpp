#include "zelcore/ZelMem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "zelcore/ZelAddressSanitizer.h"
#include "zelcore/ZelSmallPool.h"

void ZelMem::OutOfMemory() {
    std::fputs("zelcore: out of memory\n", stderr);
    std::abort();
}

#if ZEL_ADDRESS_SANITIZER
void* ZelMem::Alloc(size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) OutOfMemory();
    return p;
}

void* ZelMem::Realloc(void* p, size_t n) {
    void* q = std::realloc(p, n ? n : 1);
    if (!q) OutOfMemory();
    return q;
}

void ZelMem::Free(void* p) { std::free(p); }
#else
void* ZelMem::Alloc(size_t n) { return ZelSmallPool::Process().Alloc(n); }

void* ZelMem::Realloc(void* p, size_t n) {
    ZelSmallPool& pool = ZelSmallPool::Process();
    size_t slot = pool.SlotSize(p);
    if (!slot) {
        if (!p) return pool.Alloc(n);
        // A block of the C allocator stays there.
        void* q = std::realloc(p, n ? n : 1);
        if (!q) OutOfMemory();
        return q;
    }
    // A slot serves every size of its class; another size moves to its own
    // class (or to the C allocator), so that a shrunk block gives its room back.
    if (n <= slot && n + ZelSmallPool::kGrain > slot) return p;
    void* q = pool.Alloc(n);
    std::memcpy(q, p, n < slot ? n : slot);
    pool.Free(p);
    return q;
}

void ZelMem::Free(void* p) { ZelSmallPool::Process().Free(p); }
#endif

void* ZelMem::AllocAligned(size_t n) {
    // malloc gives 16-byte alignment on every platform we build for, and so
    // does the pool for a size that is a multiple of 16.
    return Alloc(CheckedAdd(n, 15) & ~size_t(15));
}

void ZelMem::Move(void* dst, const void* src, size_t n) {
    if (n) std::memmove(dst, src, n);
}

void ZelMem::Copy(void* dst, const void* src, size_t n) {
    if (n) std::memcpy(dst, src, n);
}

void ZelMem::Set(void* dst, int value, size_t n) {
    if (n) std::memset(dst, value, n);
}

size_t ZelMem::CheckedMul(size_t a, size_t b) {
    size_t r;
    if (__builtin_mul_overflow(a, b, &r)) OutOfMemory();
    return r;
}

size_t ZelMem::CheckedAdd(size_t a, size_t b) {
    size_t r;
    if (__builtin_add_overflow(a, b, &r)) OutOfMemory();
    return r;
}
