#include "host/PlugInLibrary.h"

#include <dlfcn.h>

bool PlugInLibrary::Open(const std::string& path, std::string& error) {
    Close();
    if (path.empty() || path[0] != '/') {
        error = "the plug-in is loaded by absolute path only: " + path;
        return false;
    }
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* why = dlerror();
        error = why ? why : "cannot load " + path;
        return false;
    }
    m_main = reinterpret_cast<PlugIn* (*)()>(dlsym(m_handle, "PlugInMain"));
    if (!m_main) {
        error = path + " has no PlugInMain";
        Close();
        return false;
    }
    return true;
}

PlugIn* PlugInLibrary::CallMain() { return m_main ? m_main() : nullptr; }

void PlugInLibrary::Close() {
    if (m_handle) dlclose(m_handle);
    m_handle = nullptr;
    m_main = nullptr;
}
