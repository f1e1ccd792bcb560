#pragma once
#include <cstdint>

class ZelString;

// The host's plug-in loader (SVC_PLUGIN_LOADER, host-owned). The host finds
// a plug-in by name among its own, never along a search path.
class PlugInLoader {
public:
    // A handle, 0 when the host has no plug-in of that name.
    virtual int32_t Open(const ZelString& name) = 0;
    virtual void Close(int32_t handle) = 0;

protected:
    virtual ~PlugInLoader() = default;
};
