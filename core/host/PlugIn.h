#pragma once
#include <cstdint>

#include "zelcore/ObjectId.h"
#include "zelcore/ZelString.h"

class ZelEngine;

// The plug-in object the host drives. The host writes hostEngine right after
// PlugInMain returns and before any other call; it may read the other fields.
// Everything is inline: the host is built from this header alone.
class PlugIn {
public:
    ZelEngine* hostEngine = nullptr;
    int32_t number = 0;       // 90, for the host
    ZelString reserved;       // left empty
    ZelString description;

    virtual intptr_t OnEvent(intptr_t) { return 0; }
    virtual void* QueryObject(const ObjectId* key) = 0;
    // Called once the engine is set.
    virtual int32_t Initialize() { return 0; }
    // Called before the library is unloaded.
    virtual int32_t Shutdown() { return 0; }

protected:
    PlugIn() = default;
    virtual ~PlugIn() = default;
};
