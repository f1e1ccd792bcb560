#pragma once
#include <cstdint>

#include "core/host/PlugInLoader.h"

// The host's plug-ins by name: only the stand-in message plug-in, built
// into the host, so nothing is ever loaded from a path a page could choose.
class HostPlugInLoader final : public PlugInLoader {
public:
    static constexpr int32_t kMessagePlugIn = 1;

    int32_t Open(const ZelString& name) override;
    void Close(int32_t handle) override;
    // While some caller holds it open, its services answer.
    bool IsMessagePlugInOpen() const { return m_opened > 0; }

private:
    int32_t m_opened = 0;
};
