#pragma once
#include <cstddef>
#include <vector>

#include "host/TcpMessageTransport.h"
#include "zelcore/ZelRef.h"

// The host's message transports that are still at work, pumped from the
// host's loop on its own thread.
class MessageTransportPool {
public:
    MessageTransportPool() = default;
    ~MessageTransportPool() { CloseAll(); }
    MessageTransportPool(const MessageTransportPool&) = delete;
    MessageTransportPool& operator=(const MessageTransportPool&) = delete;

    // A new transport with a count of 1 for the caller; the pool keeps its own.
    TcpMessageTransport* Create();
    // Gives every transport its time and lets go of those that are done.
    void Poll();
    // Closes every transport without a word to its session.
    void CloseAll();
    size_t GetCount() const { return m_live.size(); }

private:
    std::vector<ZelRef<TcpMessageTransport>> m_live;
};
