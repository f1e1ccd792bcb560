#include "zelcore/ZelObject.h"

#include <cassert>

int32_t ZelObject::AddRef() { return ++m_refCount; }

int32_t ZelObject::Release() {
    // Releasing an object nobody holds is the caller's fault.
    assert(m_refCount > 0 && "release of an object whose count is already 0");
    if (--m_refCount > 0) return m_refCount;
    Free();
    Releasei();
    return 0;
}
