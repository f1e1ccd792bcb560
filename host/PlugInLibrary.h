#pragma once
#include <string>

class PlugIn;

// The plug-in's shared library and its one entry point. It is opened by
// absolute path only, never through the library search path, and unloading
// it runs the plug-in object's destructor (which saves the cookies).
class PlugInLibrary {
public:
    static constexpr const char* kFileName = "libvekbrowser.so";

    PlugInLibrary() = default;
    ~PlugInLibrary() { Close(); }
    PlugInLibrary(const PlugInLibrary&) = delete;
    PlugInLibrary& operator=(const PlugInLibrary&) = delete;

    bool Open(const std::string& path, std::string& error);
    // PlugInMain's answer; null while the library is not open.
    PlugIn* CallMain();
    void Close();
    bool IsOpen() const { return m_handle != nullptr; }

private:
    void* m_handle = nullptr;
    PlugIn* (*m_main)() = nullptr;
};
