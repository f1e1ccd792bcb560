/*
 * A background thread accepts loopback connections and plays one scripted reply on each, from
 * start to finish, before it accepts the next. The constructor binds and listens before it starts
 * that thread, so a client can connect as soon as the object exists. Waits are cut into short
 * ticks so that the stop flag, which the destructor sets, is noticed soon. The recorded requests
 * are shared with callers under the mutex.
 */
#include "support/ScriptedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace {

constexpr int kTick = 20;                   // ms between looks at the stop flag
constexpr auto kLifetime = std::chrono::seconds(60);  // no connection is served longer

// Waits for the socket to be readable (or writable) for at most ms.
bool Ready(int fd, short events, int ms) {
    pollfd p{fd, events, 0};
    // A hang-up or a socket error also counts as ready; the recv or send that follows then reports
    // it.
    return poll(&p, 1, ms) > 0;
}

// The announced body length of a request head (0 without one).
size_t BodyLength(const std::string& head) {
    std::string lower = head;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    size_t at = lower.find("\r\ncontent-length:");
    // Lowering the case keeps every offset, so the place found in the copy holds in head. The 17
    // is the length of the text searched for, CR LF and colon included.
    return at == std::string::npos ? 0 : size_t(std::strtoull(head.c_str() + at + 17, nullptr, 10));
}

}  // namespace

ScriptedHttpServer::ScriptedHttpServer(std::vector<Reply> replies) : m_replies(std::move(replies)) {
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // The port in the address is 0, so the system picks a free one and getsockname reads it back.
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        listen(m_listener, 8) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        abort();
    m_port = ntohs(a.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

ScriptedHttpServer::~ScriptedHttpServer() {
    m_stop = true;
    // The thread polls the listener until it ends, so the socket is closed only after the join.
    m_thread.join();
    close(m_listener);
}

std::string ScriptedHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<std::string> ScriptedHttpServer::Requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

void ScriptedHttpServer::Serve() {
    for (size_t served = 0; !m_stop;) {
        if (!Ready(m_listener, POLLIN, kTick)) continue;
        int connection = accept(m_listener, nullptr, nullptr);
        if (connection < 0) continue;
        // With two replies, connections 0, 1 and 2 get replies 0, 1 and 1. An empty script reads
        // the request and closes.
        Answer(connection, m_replies.empty() ? Reply() : m_replies[std::min(served, m_replies.size() - 1)]);
        ++served;
    }
}

void ScriptedHttpServer::Answer(int connection, const Reply& reply) {
    auto deadline = std::chrono::steady_clock::now() + kLifetime;
    auto live = [&] { return !m_stop && std::chrono::steady_clock::now() < deadline; };
    // The request: its head, then as many body bytes as it announced.
    std::string request;
    size_t head = std::string::npos;
    char buffer[16384];
    while (live()) {
        // A head that ends at 100 with a Content-Length of 5 needs 109 bytes, the blank line's 4
        // included.
        if (head != std::string::npos && request.size() >= head + 4 + BodyLength(request.substr(0, head))) break;
        if (!Ready(connection, POLLIN, kTick)) continue;
        ssize_t n = recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, size_t(n));
        if (head == std::string::npos) head = request.find("\r\n\r\n");
    }
    {
        // Recorded before the first reply byte, so a client that has read an answer finds its
        // request in the list.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request);
    }
    for (const Reply::Step& step : reply.m_steps) {
        for (size_t sent = 0; sent < step.bytes.size() && live();) {
            if (!Ready(connection, POLLOUT, kTick)) continue;
            // Without MSG_NOSIGNAL a client that has gone away would raise SIGPIPE and end the
            // test process.
            ssize_t n = send(connection, step.bytes.data() + sent, step.bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += size_t(n);
        }
        // A pause of 50 ms sleeps 20, 20 and 10.
        for (int waited = 0; waited < step.pauseMs && live(); waited += kTick)
            usleep(useconds_t(std::min(kTick, step.pauseMs - waited)) * 1000);
    }
    if (reply.m_end == Reply::End::kHang)
        while (live())
            if (Ready(connection, POLLIN, kTick) && recv(connection, buffer, sizeof buffer, 0) <= 0) break;
    if (reply.m_end == Reply::End::kReset) {
        // A zero linger turns the close into a reset.
        linger l{1, 0};
        setsockopt(connection, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    }
    close(connection);
}
