#include "zelcore/ZelObject.h"

#include <cassert>
#include <new>

#include "zelcore/ZelAddressSanitizer.h"
#include "zelcore/ZelSideTable.h"
#include "zelcore/ZelSmallPool.h"

#if ZEL_ADDRESS_SANITIZER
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
void ZelObject::operator delete(void* p, size_t) { ZelSmallPool::Process().Free(p); }
#endif

namespace {

// Never destroyed, so that objects may be freed at any point of the exit.
ZelSideTable<ObjectId>& Ids() {
    static auto* table = new ZelSideTable<ObjectId>;
    return *table;
}

}  // namespace

ZelObject::~ZelObject() {
    if (m_hasObjectId) Ids().Drop(this);
}

ObjectId* ZelObject::GetObjectId() {
    m_hasObjectId = 1;
    return &Ids().Make(this);
}

int32_t ZelObject::AddRef() { return ++m_refCount; }

int32_t ZelObject::Release() {
    // Releasing an object nobody holds is the caller's fault.
    assert(m_refCount > 0 && "release of an object whose count is already 0");
    if (--m_refCount > 0) return m_refCount;
    Free();
    Releasei();
    return 0;
}
