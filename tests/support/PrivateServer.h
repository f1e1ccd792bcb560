#pragma once
#include <atomic>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A private-protocol server on a loopback port, framed as the host's
// transport frames (a 4-byte little-endian length, then the message). It
// serves files by path with their dates: "your copy is current" when the
// client's date and size match, the rest after the client's bytes when its
// date matches and it holds less, else the whole file; in parts that wait
// for continuations or are pushed. Per file it can also refuse, close
// mid-transfer or send damaged replies. Paths it does not know are
// refused. Connections are served one at a time; every wait is bounded.
class PrivateServer {
public:
    enum class Damage {
        kNone,
        kLengthLies,       // the reply's length claims more than is ever sent
        kCountPastMessage, // a count beyond the message's bytes
        kTotalOverCap,     // a total of 128 MiB
        kUnaskedReply,     // one more reply after the last part
        kFrameOverCap,     // a frame of 2 MiB announced
        kFrameCut,         // a frame cut short by the close
        kEndlessEmpty,     // empty parts, never the last
    };
    struct File {
        std::string body;
        uint32_t date = 0;  // year << 16 | month << 8 | day
        uint32_t time = 0;  // ms of the day
        int32_t partSize = 0;  // 0: one part
        bool pushed = false;   // parts without continuation requests
        bool refuse = false;
        bool resumes = true;   // false: always from byte 0
        int32_t cutAfter = -1;  // close once this many data bytes went out
        Damage damage = Damage::kNone;
    };
    struct Request {
        std::string path;
        uint32_t date = 0;
        uint32_t time = 0;
        int32_t resume = 0;
        std::vector<int32_t> continuations;  // the received counts asked with
    };

    PrivateServer();
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    void Put(const std::string& path, File file);
    int Port() const { return m_port; }
    std::vector<Request> Requests() const;

    // The framing and the reply header, for tests that speak it themselves.
    static std::string Frame(const std::string& message);
    static std::string Reply(int32_t status, uint32_t date, uint32_t time, int32_t part, int32_t length,
                             const std::string& data, int32_t count = kDataSize);
    static constexpr int32_t kDataSize = INT32_MIN;  // the count of the data given

private:
    void Serve();
    void Answer(int connection);

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::map<std::string, std::shared_ptr<const File>> m_files;  // shared: a big body is not copied per request
    std::vector<Request> m_requests;
    std::thread m_thread;
};
