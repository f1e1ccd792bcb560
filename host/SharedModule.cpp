/*
 * Loads a library with dlopen and keeps its handle and one looked-up symbol; after Open or Close
 * both are set or both are null.
 */
#include "host/SharedModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

bool SharedModule::Open(const std::string& path, const char* what, const char* entry, int extraFlags,
                        std::string& error) {
    // The previous module goes first, even when the new path is then refused.
    Close();
    if (path.empty() || path[0] != '/') {
        error = std::string(what) + " is loaded by absolute path only: " + path;
        return false;
    }
    // RTLD_NOW makes unresolved functions fail here instead of at their first call.
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | extraFlags);
    if (!m_handle) {
        const char* why = dlerror();
        error = why ? why : "cannot load " + path;
        return false;
    }
    m_entry = dlsym(m_handle, entry);
    if (!m_entry) {
        error = path + " has no " + entry;
        Close();
        return false;
    }
    return true;
}

void SharedModule::Close() {
    if (m_handle) dlclose(m_handle);
    m_handle = nullptr;
    m_entry = nullptr;
}

std::string SharedModule::ExecutableFolder() {
    char path[PATH_MAX];
    // readlink writes no terminator, so the string is built from n.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    std::string exe(path, size_t(n));
    return exe.substr(0, exe.rfind('/'));
}
