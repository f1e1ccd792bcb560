#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/host/MessageSession.h"
#include "core/host/MessageTransport.h"
#include "zelcore/ZelRef.h"

// A message transport that the test drives by hand, as the host's would:
// it keeps what the stream hands over and calls the session only when told.
class FakeMessageTransport final : public MessageTransport {
public:
    static FakeMessageTransport* Create() { return new FakeMessageTransport(); }

    int32_t SetListener(int32_t k, ConnectionListener* l) override {
        kind = k;
        listener = l;
        return 0;
    }
    int32_t Send(MessageSession* s) override {
        session.Set(s);
        return 0;
    }
    int32_t Connect(ZelString s) override {
        server = s;
        return 0;
    }
    int32_t Close() override {
        closed = true;
        session.Reset();
        return 0;
    }
    void Free() override { session.Reset(); }
    void Releasei() override { delete this; }

    // OnOpen and Start, then the first request: what Start answered.
    int32_t Open();
    // Every message the session hands out now.
    std::vector<std::string> TakeRequests();
    // One message to the session: its answer.
    int32_t Deliver(const std::string& message);
    // The connection ends under the session.
    void Drop();

    int32_t kind = 0;
    ConnectionListener* listener = nullptr;
    ZelRef<MessageSession> session;
    ZelString server;
    bool closed = false;
};

// Hands out fake transports and keeps each for the test.
class FakeMessageTransports {
public:
    MessageTransport* New();
    FakeMessageTransport& At(size_t i) { return *made.at(i); }

    std::vector<ZelRef<FakeMessageTransport>> made;
};
