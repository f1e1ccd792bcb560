#pragma once
#include <string>

// A shared library the host opens for one entry point. It is opened by
// absolute path only, never through the library search path.
class SharedModule {
public:
    SharedModule() = default;
    ~SharedModule() { Close(); }
    SharedModule(const SharedModule&) = delete;
    SharedModule& operator=(const SharedModule&) = delete;

    // Opens path (RTLD_NOW | RTLD_LOCAL and extraFlags) and finds entry;
    // what names the module in the error ("the plug-in").
    bool Open(const std::string& path, const char* what, const char* entry, int extraFlags, std::string& error);
    // The entry point; null while the module is not open.
    void* GetEntry() const { return m_entry; }
    void Close();
    bool IsOpen() const { return m_handle != nullptr; }

    // The folder of the running program ("." when it cannot be told).
    static std::string ExecutableFolder();

private:
    void* m_handle = nullptr;
    void* m_entry = nullptr;
};
