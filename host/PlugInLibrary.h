#pragma once
#include <string>

#include "host/SharedModule.h"

class PlugIn;

// The plug-in's shared library and its one entry point, opened by absolute
// path only. Unloading it runs the plug-in object's destructor (which saves
// the cookies).
class PlugInLibrary {
public:
    static constexpr const char* kFileName = "libvekbrowser.so";

    bool Open(const std::string& path, std::string& error) {
        return m_module.Open(path, "the plug-in", "PlugInMain", 0, error);
    }
    // PlugInMain's answer; null while the library is not open.
    PlugIn* CallMain();
    void Close() { m_module.Close(); }
    bool IsOpen() const { return m_module.IsOpen(); }

private:
    SharedModule m_module;
};
