#pragma once
#include <cstdint>

#include "core/host/ConnectionListener.h"
#include "zelcore/ZelObject.h"
#include "zelcore/ZelString.h"

class MessageSession;

// The host's connection for the private protocol, one per fetch: every
// SVC_MESSAGE_TRANSPORT query answers a new one with a count of 1, which
// the stream releases.
//
// The stream hands over its session with Send and then calls Connect. The
// transport holds a reference to the session while it may call it and
// drives it from the host's own loop, never from inside Send, Connect,
// Close or Release: OnOpen, then Start, then each message GetRequest hands
// out (answer 2) is sent; every message received goes whole to OnReply,
// whose answer 2 asks for the next GetRequest, 1 waits for more, 3 drops
// the message and 0 ends the session. OnClose comes once, when the
// connection ends (failed, closed by the peer, timed out, a frame over the
// limit) while the session is still going. After OnReply answered 0, or
// after Close, the session is not called again.
class MessageTransport : public ZelObject {
public:
    // kind is kept for the listener's events.
    virtual int32_t SetListener(int32_t kind, ConnectionListener* listener) = 0;
    virtual int32_t Send(MessageSession* session) = 0;
    // server: "host:port".
    virtual int32_t Connect(ZelString server) = 0;
    // Drops the connection and the session without a word to either.
    virtual int32_t Close() = 0;

protected:
    MessageTransport() = default;
};
