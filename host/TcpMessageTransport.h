#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/host/MessageSession.h"
#include "core/host/MessageTransport.h"
#include "zelcore/ZelRef.h"

// The host's private-protocol connection: TCP, every message framed by its
// length as 4 bytes little-endian. It does nothing inside Send, Connect or
// Close; the host's loop drives it with Poll, which connects, sends what
// the session hands out and delivers each message whole. A frame above
// kMaxMessage, the peer's close, a failed connect or a timeout ends the
// connection, with OnClose when the session is still going.
class TcpMessageTransport final : public MessageTransport {
public:
    static constexpr uint32_t kConnectTimeout = 20000;  // ms from Connect until connected
    static constexpr uint32_t kIdleTimeout = 60000;     // ms without a byte either way
    static constexpr int32_t kMaxMessage = (1 << 20) + 24;
    static constexpr size_t kReadPerPoll = size_t(4) << 20;

    static TcpMessageTransport* Create();

    int32_t SetListener(int32_t kind, ConnectionListener* listener) override;
    int32_t Send(MessageSession* session) override;
    int32_t Connect(ZelString server) override;
    int32_t Close() override;
    // Does the work due; true once the transport is done for good.
    bool Poll();

    void Free() override;
    void Releasei() override;

private:
    enum class Phase { kIdle, kStart, kConnecting, kOpen, kDone };

    TcpMessageTransport() = default;
    ~TcpMessageTransport() override;

    void StartConnect();
    void AwaitConnect();
    // Opens and starts the session; false when it ended there.
    bool OpenSession();
    // Frames what the session has to send; false when the session ended.
    bool TakeRequests();
    void Exchange();
    bool WriteOut();
    // Delivers the whole messages read; false when the exchange is over.
    bool Deliver();
    // The connection is over: OnClose when the session still goes.
    void End(bool tellSession);
    void CloseSocket();

    Phase m_phase = Phase::kIdle;
    int32_t m_kind = 0;
    ConnectionListener* m_listener = nullptr;
    ZelRef<MessageSession> m_session;
    std::string m_server;
    int m_socket = -1;
    uint32_t m_since = 0;  // the connect's start, then the last byte either way
    std::vector<uint8_t> m_out;
    size_t m_outSent = 0;
    std::vector<uint8_t> m_in;  // room for the longest frame and a read
    size_t m_inStart = 0;       // the first byte not delivered yet
    size_t m_inEnd = 0;         // the end of what was read
};
