/*
 * Plays the server end of a file protocol on loopback TCP, from a thread of its own that handles
 * one connection at a time. Messages travel in frames: a four-byte length, low byte first, then
 * that many bytes. A connection brings one request, and the answer is the stored file in one or
 * more parts, a refusal, or a reply damaged on purpose. The test's thread puts files and reads the
 * request log while the server's thread uses both, so m_mutex guards them.
 */
#include "support/PrivateServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

// Limits each single wait, not a whole frame: every piece received starts it afresh.
constexpr int kWaitMs = 5000;

void PutWord(std::string& out, int32_t v) {
    uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i) out += char(uint8_t(u >> (8 * i)));
}

int32_t Word(const std::string& s, size_t at) {
    // A word beyond the end reads as 0, so a short request gives zero fields instead of an access
    // out of range.
    if (at + 4 > s.size()) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(s[at + size_t(i)])) << (8 * i);
    return int32_t(v);
}

bool SendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a client that has gone away into a failed send instead of a SIGPIPE
        // that would end the test program.
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += size_t(n);
    }
    return true;
}

// One frame's message; false on a close, a timeout or a frame over 1 MiB.
bool ReadFrame(int fd, std::string& message) {
    auto readExactly = [fd](char* to, size_t n) {
        size_t got = 0;
        while (got < n) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, kWaitMs) <= 0) return false;
            ssize_t r = ::recv(fd, to + got, n - got, 0);
            if (r <= 0) return false;
            got += size_t(r);
        }
        return true;
    };
    char head[4];
    if (!readExactly(head, 4)) return false;
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= uint32_t(uint8_t(head[i])) << (8 * i);
    // The announced length is checked before memory is taken for it.
    if (n > (1u << 20)) return false;
    message.assign(n, '\0');
    return n == 0 || readExactly(message.data(), n);
}

}  // namespace

PrivateServer::PrivateServer() {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &n);
    // The bind asked for port 0, so the real port is known only from getsockname. Listening starts
    // before the constructor returns, so a client may connect at once, even before the thread
    // accepts.
    m_port = ntohs(a.sin_port);
    ::listen(m_listener, 16);
    m_thread = std::thread([this] { Serve(); });
}

PrivateServer::~PrivateServer() {
    // The order matters: the thread polls the listener until it sees the flag, so the socket is
    // closed only after the join.
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
}

void PrivateServer::Put(const std::string& path, File file) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A fresh shared object is stored each time, so an answer in progress keeps the File it began
    // with when the path is replaced.
    m_files[path] = std::make_shared<const File>(std::move(file));
}

std::vector<PrivateServer::Request> PrivateServer::Requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

std::string PrivateServer::Frame(const std::string& message) {
    std::string out;
    PutWord(out, int32_t(message.size()));
    return out + message;
}

std::string PrivateServer::Reply(int32_t status, uint32_t date, uint32_t time, int32_t part, int32_t length,
                                 const std::string& data, int32_t count) {
    std::string out;
    // The header is six words, 24 bytes; kDataSize as the count stands for the real size of the
    // data.
    for (int32_t v : {status, int32_t(date), int32_t(time), part, length, count == kDataSize ? int32_t(data.size()) : count})
        PutWord(out, v);
    return out + data;
}

void PrivateServer::Serve() {
    while (!m_stop) {
        pollfd p{m_listener, POLLIN, 0};
        // The short timeout lets the loop notice m_stop when nobody connects.
        if (::poll(&p, 1, 50) <= 0) continue;
        int c = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) continue;
        Answer(c);
        ::close(c);
    }
}

void PrivateServer::Answer(int c) {
    std::string message;
    if (!ReadFrame(c, message)) return;
    Request request;
    int32_t units = std::max(Word(message, 0), 0);
    size_t at = 4;
    // The path comes in two-byte units, of which the low byte is kept.
    for (int32_t i = 0; i < units && at + 1 < message.size(); ++i, at += 2) request.path += message[at];
    // The path is padded to a multiple of four bytes: 5 units take 10 bytes, padded to 12, so the
    // next field is at 16.
    at = 4 + ((size_t(units) * 2 + 3) & ~size_t(3));
    request.date = uint32_t(Word(message, at));
    request.time = uint32_t(Word(message, at + 4));
    request.resume = Word(message, at + 12);
    std::shared_ptr<const File> served;
    {
        // The lock covers only the log and the lookup, not the sending, so a slow client does not
        // hold up the test's calls.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request);
        auto found = m_files.find(request.path);
        if (found != m_files.end()) served = found->second;
    }
    auto record = [this](int32_t received) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Connections are served one after another, so the last request is still this one.
        m_requests.back().continuations.push_back(received);
    };
    if (!served || served->refuse) {
        SendAll(c, Frame(Reply(-1, 0, 0, 1, 0, "")));
        return;
    }
    const File& file = *served;
    int32_t size = int32_t(file.body.size());
    bool sameDate = request.date == file.date && request.time == file.time;
    // The client already has the whole current file, so it gets status 1 and no data.
    if (sameDate && request.resume == size) {
        SendAll(c, Frame(Reply(1, file.date, file.time, 1, 0, "")));
        return;
    }
    // Resuming needs an unchanged date and an offset strictly inside the file. With 100 bytes and
    // resume 40, sending starts at 40 with status 1 and length 60; otherwise the whole file goes
    // out with status 0.
    bool resumed = file.resumes && sameDate && request.resume > 0 && request.resume < size;
    int32_t start = resumed ? request.resume : 0;
    int32_t status = resumed ? 1 : 0;
    int32_t length = size - start;
    if (file.damage == Damage::kLengthLies) length += 100;
    if (file.damage == Damage::kTotalOverCap) length = 128 << 20;
    if (file.damage == Damage::kFrameOverCap) {
        std::string head;
        // Announces 2 MiB but sends only 1024 bytes of it.
        PutWord(head, 2 << 20);
        SendAll(c, head + std::string(1024, 'x'));
        return;
    }
    if (file.damage == Damage::kEndlessEmpty) {
        for (int i = 0; i < 1000; ++i) {
            if (!SendAll(c, Frame(Reply(status, file.date, file.time, 2, length, "")))) return;
        }
        return;
    }
    // The minimum of 1 matters for an empty file, which still gets one final part without data.
    int32_t partSize = file.partSize > 0 ? file.partSize : std::max(size - start, 1);
    int32_t sent = start;
    bool first = true;
    do {
        int32_t n = std::min(partSize, size - sent);
        bool last = sent + n >= size;
        // 1 marks the last part, 2 says that more follows unasked, and 0 waits for the client's
        // frame before going on.
        int32_t part = last ? 1 : file.pushed ? 2 : 0;
        std::string data = file.body.substr(size_t(sent), size_t(n));
        int32_t count = first && file.damage == Damage::kCountPastMessage ? n + 1000 : kDataSize;
        std::string frame = Frame(Reply(status, file.date, file.time, part, length, data, count));
        // cutAfter counts from the start of the body, even when resuming; a negative value turns
        // it off. The part that would pass it is dropped, or half sent for kFrameCut, and the
        // connection ends.
        if (file.cutAfter >= 0 && sent + n > file.cutAfter) {
            if (file.damage == Damage::kFrameCut) SendAll(c, frame.substr(0, frame.size() / 2));
            return;
        }
        if (!SendAll(c, frame)) return;
        first = false;
        sent += n;
        if (last) break;
        if (part == 0) {
            if (!ReadFrame(c, message)) return;
            record(Word(message, 0));
        }
    } while (true);
    if (file.damage == Damage::kUnaskedReply) SendAll(c, Frame(Reply(0, file.date, file.time, 1, 5, "extra")));
    // Lets the client close first, so that nothing of ours is cut off.
    pollfd p{c, POLLIN, 0};
    ::poll(&p, 1, kWaitMs);
}
