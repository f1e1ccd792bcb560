#pragma once
#include <cstdint>

#include "zelcore/ObjectId.h"

class ZelString;

// The host shell's engine as the plug-in sees it. The host owns it; the
// plug-in, its controls and managers keep plain pointers.
class ZelEngine {
public:
    // The number written after "User-Agent: Vek/".
    virtual uint32_t GetVersion() = 0;
    // The path of the host's ini file (which holds "System\SaveDir").
    virtual int32_t GetIniPath(ZelString& out) = 0;
    // The service or object for key, or null. What each key answers, and who
    // releases it, is listed in core/host/ServiceKeys.h.
    virtual void* QueryObject(const ObjectId* key) = 0;

protected:
    virtual ~ZelEngine() = default;
};
