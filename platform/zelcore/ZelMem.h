#pragma once
#include <cstddef>
#include <cstdint>

// Raw memory of the core library. Allocation failure aborts the process:
// nothing in the system continues with a null block.
class ZelMem {
public:
    static void* Alloc(size_t n);
    static void* AllocAligned(size_t n);  // 16-byte aligned, freed with Free
    static void* Realloc(void* p, size_t n);
    static void Free(void* p);
    static void Move(void* dst, const void* src, size_t n);  // overlap-safe
    static void Copy(void* dst, const void* src, size_t n);
    static void Set(void* dst, int value, size_t n);

    // a * b, aborting when the product does not fit.
    static size_t CheckedMul(size_t a, size_t b);
    // a + b, aborting when the sum does not fit.
    static size_t CheckedAdd(size_t a, size_t b);
    [[noreturn]] static void OutOfMemory();
};
