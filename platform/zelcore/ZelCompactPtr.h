#pragma once
#include <cstddef>
#include <cstdint>

#include "zelcore/ZelAddressSanitizer.h"
#include "zelcore/ZelSmallPool.h"

// A link in four bytes to an object of a small-block pool: its distance
// from the start of the pool's range (ZelSmallPool::Range). A page's trees
// are made of such links, and a page has hundreds of thousands of nodes and
// elements. It reads and writes as a plain pointer. Range (T unless given)
// names the range by a static CompactRange(), and the objects are taken
// from it (ZelSmallPool::AllocInRange); a link to anything outside it ends
// the process. A build under the address sanitizer keeps plain pointers, as
// its objects come from the sanitizer.
template <class T, class Range = T>
class ZelCompactPtr {
public:
    ZelCompactPtr() = default;
    ZelCompactPtr(std::nullptr_t) {}
    ZelCompactPtr(T* p) : m_v(Pack(p)) {}
    ZelCompactPtr& operator=(T* p) {
        m_v = Pack(p);
        return *this;
    }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
    T* Get() const { return Unpack(m_v); }

private:
#if ZEL_ADDRESS_SANITIZER
    using Value = T*;
    static Value Pack(T* p) { return p; }
    static T* Unpack(Value v) { return v; }
    Value m_v = nullptr;
#else
    using Value = uint32_t;
    static Value Pack(T* p) { return Range::CompactRange().Pack(p); }
    static T* Unpack(Value v) { return static_cast<T*>(Range::CompactRange().Unpack(v)); }
    Value m_v = 0;
#endif
};
