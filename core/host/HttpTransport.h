#pragma once
#include "core/host/TransportListener.h"
#include "zelcore/ZelObject.h"
#include "zelcore/ZelString.h"

// The host's HTTP connection, one per stream: every SVC_HTTP_TRANSPORT query
// answers a new one with a count of 1, which the stream releases. Redirects
// and retries of the request stay on the same object.
//
// It calls its listener back only from Poll, never from Open, Abort,
// SetListener or Release, and a listener may Abort or clear itself from
// inside any callback. Every request ends in exactly one NET_COMPLETE (also
// the size 0 one of a redirect's own response), NET_FAILED or
// NET_CONNECTION_LOST, unless the stream aborted or cleared its listener;
// after that nothing is called.
//
// The body that NET_DATA and NET_COMPLETE hand out stays in place, its first
// size bytes unchanged, until a later NET_DATA or NET_COMPLETE gives its new
// place, another response starts (NET_STAGE_1), the transport is opened again
// or it goes; Abort leaves it. A stream can serve it without a copy.
class HttpTransport : public ZelObject {
public:
    // Starts the request; the URL is copied.
    virtual int32_t Open(TransportListener* listener, ZelString url) = 0;
    // Stops the request; safe at any time, also twice or after the end.
    virtual int32_t Abort() = 0;
    // Gives the transport time to work: reads, writes and reports.
    virtual int32_t Poll() = 0;
    void SetListener(TransportListener* listener) { m_listener = listener; }

protected:
    HttpTransport() = default;
    TransportListener* m_listener = nullptr;  // the stream
};
