#pragma once
#include <cstdint>

class StreamListener;

// Hears about every finished file or private-protocol request. Only the host
// registers such listeners with the manager.
class RequestDoneListener {
public:
    virtual int32_t OnRequestDone(StreamListener* requester) = 0;

protected:
    ~RequestDoneListener() = default;
};
