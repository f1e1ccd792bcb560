#include "zelcore/ZelObject.h"

#include <cassert>
#include <mutex>
#include <new>
#include <unordered_map>

#include "zelcore/ZelAddressSanitizer.h"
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

// The ids of the objects asked for one; objects may be made and freed on
// several threads.
struct IdTable {
    std::mutex lock;
    std::unordered_map<const ZelObject*, ObjectId> ids;
};

// Never destroyed, so that objects may be freed at any point of the exit.
IdTable& Ids() {
    static IdTable* table = new IdTable;
    return *table;
}

}  // namespace

ZelObject::~ZelObject() {
    if (!m_hasObjectId) return;
    IdTable& table = Ids();
    std::lock_guard<std::mutex> hold(table.lock);
    table.ids.erase(this);
}

ObjectId* ZelObject::GetObjectId() {
    IdTable& table = Ids();
    std::lock_guard<std::mutex> hold(table.lock);
    m_hasObjectId = 1;
    return &table.ids[this];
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
