// libvekhttp.so: the host's HTTP transport, with curl and OpenSSL behind it.
#include "host/CurlHttpTransport.h"
#include "host/HttpTransportLibrary.h"

extern "C" __attribute__((visibility("default"))) HttpTransport* VekHttpTransportCreate(const char* caFile) {
    return CurlHttpTransport::Create(caFile ? caFile : "");
}
