#include "host/HttpTransportLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

std::string HttpTransportLibrary::BesideProgram() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe = n > 0 ? std::string(path, size_t(n)) : std::string();
    return exe.substr(0, exe.rfind('/') + 1) + kFileName;
}

bool HttpTransportLibrary::Open(const std::string& path, std::string& error) {
    Close();
    if (path.empty() || path[0] != '/') {
        error = "the HTTP module is loaded by absolute path only: " + path;
        return false;
    }
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!m_handle) {
        const char* why = dlerror();
        error = why ? why : "cannot load " + path;
        return false;
    }
    m_create = reinterpret_cast<decltype(m_create)>(dlsym(m_handle, "VekHttpTransportCreate"));
    if (!m_create) {
        error = path + " has no VekHttpTransportCreate";
        Close();
        return false;
    }
    return true;
}

HttpTransport* HttpTransportLibrary::Create(const std::string& caFile) {
    return m_create ? m_create(caFile.c_str()) : nullptr;
}

void HttpTransportLibrary::Close() {
    if (m_handle) dlclose(m_handle);
    m_handle = nullptr;
    m_create = nullptr;
}
