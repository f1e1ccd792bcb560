#pragma once
#include <cstdint>

// What an HTTP transport reports to: the stream it serves. The code is a
// NET_ code; data and size carry pointers for some codes, so both are
// pointer-wide. For a query the answer is the return value.
class TransportListener {
public:
    virtual int32_t OnTransportEvent(int32_t code, intptr_t data, intptr_t size) = 0;

protected:
    ~TransportListener() = default;
};
