#pragma once
#include <string>

#include "host/SharedModule.h"

class HttpTransport;

// The module's one entry point: a new transport with a count of 1. caFile:
// a file of CA certificates trusted beside the system's (empty for none).
extern "C" HttpTransport* VekHttpTransportCreate(const char* caFile);

// The shared module the host's HTTP transports come from, so that curl and
// TLS are loaded only by a run that goes to the network. Like the plug-in it
// is opened by absolute path only. It is never unmapped: curl may leave a
// name lookup running on a thread of its own after its transport has gone.
class HttpTransportLibrary {
public:
    static constexpr const char* kFileName = "libvekhttp.so";

    // The module beside the running program.
    static std::string BesideProgram() { return SharedModule::ExecutableFolder() + "/" + kFileName; }

    bool Open(const std::string& path, std::string& error);
    // A new transport; null while the module is not open.
    HttpTransport* Create(const std::string& caFile);
    void Close() { m_module.Close(); }
    bool IsOpen() const { return m_module.IsOpen(); }

private:
    SharedModule m_module;
};
