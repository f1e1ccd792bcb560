/*
 * Moves a message session along by hand: opening it, pulling its requests, handing it replies and
 * ending it, always on the session that Send stored.
 */
#include "support/FakeMessageTransport.h"

int32_t FakeMessageTransport::Open() {
    // A second reference keeps the session alive should its callbacks lead to Close or Free, which
    // reset the member.
    ZelRef<MessageSession> s = session;
    if (!s || s->OnOpen(0) != 0) return 0;
    return s->Start();
}

std::vector<std::string> FakeMessageTransport::TakeRequests() {
    std::vector<std::string> out;
    ZelRef<MessageSession> s = session;
    const uint8_t* data = nullptr;
    int32_t length = 0;
    while (s && s->GetRequest(&data, &length) == MessageSession::kRequestReady)
        out.emplace_back(reinterpret_cast<const char*>(data), size_t(length));
    return out;
}

int32_t FakeMessageTransport::Deliver(const std::string& message) {
    ZelRef<MessageSession> s = session;
    if (!s) return -1;
    int32_t answer = s->OnReply(reinterpret_cast<const uint8_t*>(message.data()), int32_t(message.size()));
    // An ended session is let go, so a later Deliver answers -1.
    if (answer == MessageSession::kEnded) session.Reset();
    return answer;
}

void FakeMessageTransport::Drop() {
    ZelRef<MessageSession> s = std::move(session);
    if (s) s->OnClose();
}

MessageTransport* FakeMessageTransports::New() {
    FakeMessageTransport* t = FakeMessageTransport::Create();
    made.emplace_back(t);
    return t;
}
