#include "zelcore/ZelMem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void ZelMem::OutOfMemory() {
    std::fputs("zelcore: out of memory\n", stderr);
    std::abort();
}

void* ZelMem::Alloc(size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) OutOfMemory();
    return p;
}

void* ZelMem::AllocAligned(size_t n) {
    // malloc already gives 16-byte alignment on every platform we build for.
    return Alloc(n);
}

void* ZelMem::Realloc(void* p, size_t n) {
    void* q = std::realloc(p, n ? n : 1);
    if (!q) OutOfMemory();
    return q;
}

void ZelMem::Free(void* p) { std::free(p); }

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
