/*
 * Runs one non-blocking TCP connection through its phases: Send stores the session, Connect the
 * server, and each Poll does what the current phase allows, going on to the next phase in the same
 * call where it can. Calls into the session may come back and close this transport, so the code
 * keeps its own reference to the session across them and checks m_phase afterwards. kDone is
 * final, since Send and Connect are accepted only in kIdle.
 */
#include "host/TcpMessageTransport.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/HostText.h"
#include "zelcore/ZelOSUtil.h"

namespace {

constexpr size_t kReadChunk = 256 * 1024;

// Unsigned subtraction stays right when the timer wraps: from 0xFFFFFFF0 to 0x10 gives 32.
uint32_t Since(uint32_t start) { return ZelOSUtil::GetTimer() - start; }

}  // namespace

TcpMessageTransport* TcpMessageTransport::Create() { return new TcpMessageTransport(); }

TcpMessageTransport::~TcpMessageTransport() { CloseSocket(); }

void TcpMessageTransport::Free() {
    CloseSocket();
    m_session.Reset();
    m_phase = Phase::kDone;
}

void TcpMessageTransport::Releasei() { delete this; }

int32_t TcpMessageTransport::SetListener(int32_t kind, ConnectionListener* listener) {
    m_kind = kind;
    m_listener = listener;
    return 0;
}

int32_t TcpMessageTransport::Send(MessageSession* session) {
    if (m_phase != Phase::kIdle) return -1;
    m_session.Set(session);
    return 0;
}

int32_t TcpMessageTransport::Connect(ZelString server) {
    // Send has to come first: without a session there is nothing to open once the connection
    // stands.
    if (m_phase != Phase::kIdle || !m_session) return -1;
    m_server = HostText::ToUtf8(server);
    m_since = ZelOSUtil::GetTimer();
    m_phase = Phase::kStart;
    return 0;
}

int32_t TcpMessageTransport::Close() {
    CloseSocket();
    m_session.Reset();
    m_phase = Phase::kDone;
    return 0;
}

void TcpMessageTransport::CloseSocket() {
    if (m_socket >= 0) ::close(m_socket);
    m_socket = -1;
}

void TcpMessageTransport::End(bool tellSession) {
    CloseSocket();
    m_phase = Phase::kDone;
    // The phase is already kDone and the reference is held locally, so OnClose may call back into
    // the transport without disturbing this.
    ZelRef<MessageSession> session = std::move(m_session);
    if (tellSession && session) session->OnClose();
}

bool TcpMessageTransport::Poll() {
    // The session's listener may release the transport from inside a call.
    ZelRef<TcpMessageTransport> hold(this);
    if (m_phase == Phase::kStart) StartConnect();
    if (m_phase == Phase::kConnecting) AwaitConnect();
    if (m_phase == Phase::kOpen) Exchange();
    return m_phase == Phase::kDone;
}

void TcpMessageTransport::StartConnect() {
    // Split at the last colon: "chat:7000" gives host "chat" and port "7000".
    size_t colon = m_server.rfind(':');
    if (colon == std::string::npos || colon == 0) return End(true);
    std::string host = m_server.substr(0, colon), port = m_server.substr(colon + 1);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || !found) return End(true);
    for (addrinfo* a = found; a && m_socket < 0; a = a->ai_next) {
        int s = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0) continue;
        // EINPROGRESS is the usual answer of a non-blocking connect. The first address that gets
        // this far sets m_socket, which ends the loop.
        if (::connect(s, a->ai_addr, a->ai_addrlen) == 0 || errno == EINPROGRESS) {
            m_socket = s;
        } else {
            ::close(s);
        }
    }
    freeaddrinfo(found);
    if (m_socket < 0) return End(true);
    int one = 1;
    // Small frames go out at once instead of waiting to be joined with later ones.
    setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    m_phase = Phase::kConnecting;
}

void TcpMessageTransport::AwaitConnect() {
    pollfd p{m_socket, POLLOUT, 0};
    // A zero timeout only asks for the state, so the host's loop is not held up.
    if (::poll(&p, 1, 0) <= 0) {
        if (Since(m_since) > kConnectTimeout) End(true);
        return;
    }
    int error = 0;
    socklen_t n = sizeof error;
    // Writable means only that the connect has finished; SO_ERROR tells whether it succeeded.
    if (getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &n) != 0 || error != 0) return End(true);
    m_phase = Phase::kOpen;
    m_since = ZelOSUtil::GetTimer();
    if (!OpenSession()) return;
    TakeRequests();
}

bool TcpMessageTransport::OpenSession() {
    ZelRef<MessageSession> session = m_session;
    // The session may have closed the transport inside OnOpen or Start; End is then skipped, as
    // the connection is already over.
    if (session->OnOpen(0) == MessageSession::kRefused || m_phase != Phase::kOpen) {
        if (m_phase == Phase::kOpen) End(true);
        return false;
    }
    if (session->Start() != 1) {
        if (m_phase == Phase::kOpen) End(true);
        return false;
    }
    return m_phase == Phase::kOpen;
}

bool TcpMessageTransport::TakeRequests() {
    ZelRef<MessageSession> session = m_session;
    const uint8_t* data = nullptr;
    int32_t length = 0;
    // Takes requests until the session has none ready. Each is copied into m_out, behind bytes
    // still waiting to be sent.
    while (m_phase == Phase::kOpen && session->GetRequest(&data, &length) == MessageSession::kRequestReady) {
        if (m_phase != Phase::kOpen) return false;
        if (length < 0 || length > kMaxMessage) {
            End(true);
            return false;
        }
        // Lowest byte first: a length of 300 is sent as 2C 01 00 00.
        uint8_t head[4] = {uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), uint8_t(length >> 24)};
        m_out.insert(m_out.end(), head, head + 4);
        m_out.insert(m_out.end(), data, data + length);
    }
    return m_phase == Phase::kOpen;
}

void TcpMessageTransport::Exchange() {
    if (!WriteOut()) return;
    // Sized once. Deliver leaves less than one longest frame behind, so after the move below there
    // is room for at least kReadChunk more.
    if (m_in.empty()) m_in.resize(4 + size_t(kMaxMessage) + kReadChunk);
    size_t taken = 0;
    // The cap returns control to the loop even when the peer sends without pause.
    while (m_phase == Phase::kOpen && taken < kReadPerPoll) {
        if (m_in.size() - m_inEnd < kReadChunk) {
            // Only the start of one frame is left to move.
            memmove(m_in.data(), m_in.data() + m_inStart, m_inEnd - m_inStart);
            m_inEnd -= m_inStart;
            m_inStart = 0;
        }
        ssize_t n = ::recv(m_socket, m_in.data() + m_inEnd, m_in.size() - m_inEnd, 0);
        // The room is never zero, so 0 can only be the peer's close.
        if (n == 0) return End(true);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) return End(true);
            break;
        }
        m_inEnd += size_t(n);
        taken += size_t(n);
        m_since = ZelOSUtil::GetTimer();
        if (!Deliver()) return;
        // Requests that the replies brought up are sent right away rather than at the next Poll.
        if (!WriteOut()) return;
    }
    if (m_phase == Phase::kOpen && Since(m_since) > kIdleTimeout) End(true);
}

bool TcpMessageTransport::WriteOut() {
    while (m_outSent < m_out.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE,
        // which would end the process.
        ssize_t n = ::send(m_socket, m_out.data() + m_outSent, m_out.size() - m_outSent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            // The socket is full: still a success, and m_outSent marks where the next call goes
            // on.
            if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
            End(true);
            return false;
        }
        m_outSent += size_t(n);
        m_since = ZelOSUtil::GetTimer();
    }
    m_out.clear();
    m_outSent = 0;
    return true;
}

bool TcpMessageTransport::Deliver() {
    while (m_phase == Phase::kOpen && m_inEnd - m_inStart >= 4) {
        const uint8_t* at = m_in.data() + m_inStart;
        uint32_t length = uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
        // Checked before waiting for the body, since a longer frame would never fit into m_in.
        if (length > uint32_t(kMaxMessage)) {
            End(true);
            return false;
        }
        // The frame is incomplete; its start stays in m_in until more bytes arrive.
        if (m_inEnd - m_inStart < 4 + size_t(length)) break;
        ZelRef<MessageSession> session = m_session;
        // The session gets a pointer into m_in, whose bytes may be moved or overwritten by later
        // reads.
        int32_t answer = session->OnReply(at + 4, int32_t(length));
        m_inStart += 4 + length;
        if (m_phase != Phase::kOpen) return false;  // closed from inside the call
        if (answer == MessageSession::kEnded) {
            // The session is over: it hears nothing more.
            m_session.Reset();
            End(false);
            return false;
        }
        if (answer == MessageSession::kRequestReady && !TakeRequests()) return false;
    }
    // Starting over at the front when all is delivered saves moving bytes later.
    if (m_inStart == m_inEnd) m_inStart = m_inEnd = 0;
    return true;
}
