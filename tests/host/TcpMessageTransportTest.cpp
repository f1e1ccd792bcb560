/*
 * Drives the TCP message transport over loopback sockets, with a session that logs the calls made
 * on it. Time comes from a test clock and progress from explicit polls, so a test decides when a
 * timeout falls due. The usual order is to queue the session, connect, poll until the expected
 * calls are logged, then poll on to show that nothing follows.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/host/MessageSession.h"
#include "host/MessageTransportPool.h"
#include "support/PrivateServer.h"
#include "zelcore/ZelOSUtil.h"

namespace {

uint64_t g_now = 0;
uint64_t TestClock() { return g_now; }

// A session that asks for one path and logs every call the transport makes.
class LoggingSession final : public MessageSession {
public:
    LoggingSession() : MessageSession(0, nullptr, 0) {}
    void Releasei() override { delete this; }
    int32_t OnOpen(int32_t) override { return Log("open", 0); }
    int32_t Start() override { return Log("start", 1); }
    int32_t GetRequest(const uint8_t** data, int32_t* length) override {
        // Returns before logging, so the log holds a single "request" however often the transport
        // asks.
        if (m_sent) return 0;
        m_sent = true;
        // Static because only a pointer is handed out, and the bytes must outlive this call.
        static const uint8_t request[] = {1, 0, 0, 0, 'p', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        *data = request;
        *length = int32_t(sizeof request);
        return Log("request", kRequestReady);
    }
    int32_t OnReply(const uint8_t*, int32_t length) override { return Log("reply " + std::to_string(length), answer); }
    int32_t OnClose() override { return Log("close", 0); }
    int32_t Log(const std::string& what, int32_t result) {
        log.push_back(what);
        return result;
    }
    std::vector<std::string> log;
    int32_t answer = kEnded;

private:
    bool m_sent = false;
};

class TcpMessageTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_now = 1000;
        ZelOSUtil::SetClock(&TestClock);
        session = ZelRef<LoggingSession>::Adopt(new LoggingSession());
    }
    void TearDown() override { ZelOSUtil::SetClock(nullptr); }
    TcpMessageTransport* Connect(int port) {
        auto* t = pool.Create();
        t->Send(session.Get());
        t->Connect(ZelString(u"127.0.0.1:") + ZelString(port, 1));
        t->Release();  // the pool's reference drives it
        // The pool now owns the transport, so the pointer is good only until polling drops it.
        return t;
    }
    void PollUntil(size_t calls) {
        // Gives up after 2000 rounds of about a millisecond, or once the pool is empty. The test
        // clock stands still meanwhile, so waiting here uses up no idle time.
        for (int i = 0; i < 2000 && session->log.size() < calls && pool.GetCount() > 0; ++i) {
            pool.Poll();
            usleep(1000);
        }
    }

    MessageTransportPool pool;
    ZelRef<LoggingSession> session;
};

TEST_F(TcpMessageTransportTest, DrivesTheSessionOnlyFromPollAndStopsAtItsEnd) {
    PrivateServer server;
    PrivateServer::File file;
    file.body = "abc";
    file.damage = PrivateServer::Damage::kUnaskedReply;
    server.Put("p", file);
    Connect(server.Port());
    EXPECT_TRUE(session->log.empty());  // nothing inside Send or Connect
    PollUntil(4);
    // Extra rounds give a late reply the chance to show up in the log.
    for (int i = 0; i < 50; ++i) pool.Poll();
    // The reply nobody asked for after the end never reaches the session.
    EXPECT_EQ(session->log, (std::vector<std::string>{"open", "start", "request", "reply 27"}));
    EXPECT_EQ(pool.GetCount(), 0u);
    // Only the fixture's reference is left: the transport has let go of the session.
    EXPECT_EQ(session->GetRefCount(), 1);
}

// A listener that never accepts: connects succeed, and nothing is said.
class QuietPort {
public:
    // Port 0 lets the system choose a free port, which getsockname then reads back. The backlog
    // completes connections although accept is never called.
    QuietPort() {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&a), &n);
        ::listen(m_socket, 4);
        port = ntohs(a.sin_port);
    }
    ~QuietPort() { ::close(m_socket); }
    int port = 0;

private:
    // Initialized before the constructor body runs, so bind already has a socket.
    int m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
};

TEST_F(TcpMessageTransportTest, ClosingSilencesTheSession) {
    QuietPort quiet;
    TcpMessageTransport* t = Connect(quiet.port);
    PollUntil(3);
    t->Close();
    // Past the idle limit, where an open transport would log "close", as the next test shows.
    g_now += TcpMessageTransport::kIdleTimeout + 1;
    for (int i = 0; i < 5; ++i) pool.Poll();
    EXPECT_EQ(session->log, (std::vector<std::string>{"open", "start", "request"}));
    EXPECT_EQ(session->GetRefCount(), 1);
}

TEST_F(TcpMessageTransportTest, TimeoutsAndRefusedConnectionsCloseOnce) {
    QuietPort quiet;
    Connect(quiet.port);
    PollUntil(3);
    g_now += TcpMessageTransport::kIdleTimeout - 1;
    pool.Poll();
    EXPECT_EQ(session->log.size(), 3u);
    // The clock now stands one past the limit, after a poll one short of it that closed nothing.
    // The second poll below shows that the close is not repeated.
    g_now += 2;
    pool.Poll();
    pool.Poll();
    EXPECT_EQ(session->log, (std::vector<std::string>{"open", "start", "request", "close"}));

    // Nobody listens on port 1.
    session = ZelRef<LoggingSession>::Adopt(new LoggingSession());
    // A refused connection never opens, so "close" is the only call the session gets.
    Connect(1);
    PollUntil(1);
    pool.Poll();
    EXPECT_EQ(session->log, (std::vector<std::string>{"close"}));
}

}  // namespace
