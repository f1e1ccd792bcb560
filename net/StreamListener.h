#pragma once
#include <cstdint>

class ResourceStream;

// Event codes a stream reports to its client.
inline constexpr int32_t STREAM_ERROR = 2;             // the resource cannot be loaded
inline constexpr int32_t STREAM_DATA = 4098;           // value: the cookie of the deferred data request
inline constexpr int32_t STREAM_COMPLETE = 4099;       // value: 1 when a cached copy is served after "not modified"
inline constexpr int32_t STREAM_FAILED = 4100;         // the transfer ended before all data arrived
inline constexpr int32_t STREAM_OUT_OF_RANGE = 4101;   // a result of RequestData only, never an event
inline constexpr int32_t STREAM_NET_EVENT = 4103;      // value: TransportEvent*

// How a stream reports to its client. The stream keeps a plain pointer.
// Order for one request: OnStreamOpen first (except for a local file that
// does not open), then STREAM_DATA and STREAM_NET_EVENT events, then one of
// STREAM_COMPLETE, STREAM_ERROR or STREAM_FAILED.
class StreamListener {
public:
    virtual int32_t OnStreamEvent(int32_t code, intptr_t value, int32_t extra) = 0;
    // The two integers are always 0.
    virtual int32_t OnStreamOpen(ResourceStream* stream, int32_t, int32_t) = 0;

protected:
    ~StreamListener() = default;
};
