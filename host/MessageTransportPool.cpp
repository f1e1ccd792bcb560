/*
 * Keeps a counted reference to each transport from its creation until its Poll reports it done or
 * CloseAll drops it, so one whose caller has let go still gets its time.
 */
#include "host/MessageTransportPool.h"

#include <algorithm>

TcpMessageTransport* MessageTransportPool::Create() {
    TcpMessageTransport* transport = TcpMessageTransport::Create();
    m_live.emplace_back(transport);
    return transport;
}

void MessageTransportPool::Poll() {
    // A session's listener may ask for a new transport while one is polled.
    std::vector<ZelRef<TcpMessageTransport>> polled = m_live;
    for (ZelRef<TcpMessageTransport>& transport : polled) {
        if (!transport->Poll()) continue;
        auto at = std::find_if(m_live.begin(), m_live.end(),
                               [&](const ZelRef<TcpMessageTransport>& t) { return t.Get() == transport.Get(); });
        // Looked up again by pointer: m_live may have grown, or been emptied by CloseAll, during
        // the call.
        if (at != m_live.end()) m_live.erase(at);
    }
}

void MessageTransportPool::CloseAll() {
    std::vector<ZelRef<TcpMessageTransport>> live;
    live.swap(m_live);
    for (ZelRef<TcpMessageTransport>& transport : live) transport->Close();
}
