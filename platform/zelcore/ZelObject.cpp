#include "zelcore/ZelObject.h"

#include <cassert>
#include <new>

#include "zelcore/ZelSmallPool.h"

// Under AddressSanitizer every object comes from the sanitizer's own
// allocator, which sees each lifetime (use after free, sizes on delete).
#if defined(__SANITIZE_ADDRESS__)
#define ZEL_OBJECT_UNPOOLED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEL_OBJECT_UNPOOLED 1
#endif
#endif

#ifdef ZEL_OBJECT_UNPOOLED
void* ZelObject::operator new(size_t size) { return ::operator new(size); }
void ZelObject::operator delete(void* p, [[maybe_unused]] size_t size) {
#ifdef __cpp_sized_deallocation
    ::operator delete(p, size);  // the sanitizer checks the size too
#else
    ::operator delete(p);
#endif
}
#else
void* ZelObject::operator new(size_t size) { return ZelSmallPool::Process().Alloc(size); }
void ZelObject::operator delete(void* p, size_t size) { ZelSmallPool::Process().Free(p, size); }
#endif

int32_t ZelObject::AddRef() { return ++m_refCount; }

int32_t ZelObject::Release() {
    // Releasing an object nobody holds is the caller's fault.
    assert(m_refCount > 0 && "release of an object whose count is already 0");
    if (--m_refCount > 0) return m_refCount;
    Free();
    Releasei();
    return 0;
}
