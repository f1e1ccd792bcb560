#pragma once
#include <cstdint>

// What a message transport may tell about its connection. The values are
// the transport's own; the fetch stream answers 0 and does nothing.
class ConnectionListener {
public:
    virtual int32_t OnConnectionEvent(intptr_t a, intptr_t b, intptr_t c) = 0;

protected:
    ~ConnectionListener() = default;
};
