#pragma once
#include <cstddef>
#include <cstdint>

#include "zelcore/ObjectId.h"

// The reference-counted root of every object that crosses a subsystem
// boundary. The count starts at 1; the last Release runs Free (give up
// resources while the object is whole) and then Releasei (delete it).
class ZelObject {
public:
    ZelObject() = default;
    ZelObject(const ZelObject&) = delete;
    ZelObject& operator=(const ZelObject&) = delete;

    virtual void Free() = 0;      // slot 0
    virtual void Releasei() = 0;  // slot 1: deletes through the destructor
    virtual ~ZelObject();

    // Objects come from the process's small-block pool. Every delete goes
    // through the virtual destructor, which hands over the size of the whole
    // object (the pool finds it from the address).
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size);

    int32_t AddRef();
    // Returns the count after the release (0 when the object is gone).
    int32_t Release();
    // The object's kind and number, both 0 until set. Few objects set one
    // (pictures), so the ids are kept beside the objects, from the first ask
    // until the object goes.
    ObjectId* GetObjectId();
    int32_t GetRefCount() const { return m_refCount; }

protected:
    int32_t m_refCount : 31 = 1;

private:
    uint32_t m_hasObjectId : 1 = 0;  // asked for its id
};
