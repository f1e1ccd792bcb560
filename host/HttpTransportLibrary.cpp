/*
 * Passes the path and entry name to SharedModule; Create casts the entry it gets back and calls
 * it, or returns null without one.
 */
#include "host/HttpTransportLibrary.h"

#include <dlfcn.h>

bool HttpTransportLibrary::Open(const std::string& path, std::string& error) {
    return m_module.Open(path, "the HTTP module", "VekHttpTransportCreate", RTLD_NODELETE, error);
}

HttpTransport* HttpTransportLibrary::Create(const std::string& caFile) {
    auto create = reinterpret_cast<decltype(&VekHttpTransportCreate)>(m_module.GetEntry());
    return create ? create(caFile.c_str()) : nullptr;
}
