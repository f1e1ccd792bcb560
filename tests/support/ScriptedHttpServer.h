#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A tiny server on a loopback port for what a real web server will not do
// on request: each connection, in the order they come, reads the request
// (its head and any Content-Length body) and gets the next scripted reply:
// bytes, pauses, then a close, a reset or silence. The last reply serves
// every later connection. Every wait is bounded; the thread ends with the
// object.
class ScriptedHttpServer {
public:
    class Reply {
    public:
        Reply& Send(std::string bytes) {
            m_steps.push_back({std::move(bytes), 0});
            return *this;
        }
        Reply& Pause(int ms) {
            m_steps.push_back({{}, ms});
            return *this;
        }
        // Ends the connection with a reset rather than a close.
        Reply& Reset() {
            m_end = End::kReset;
            return *this;
        }
        // Keeps the connection open and says nothing more until the server stops.
        Reply& Hang() {
            m_end = End::kHang;
            return *this;
        }

    private:
        friend class ScriptedHttpServer;
        enum class End { kClose, kReset, kHang };
        struct Step {
            std::string bytes;
            int pauseMs;
        };
        std::vector<Step> m_steps;
        End m_end = End::kClose;
    };

    explicit ScriptedHttpServer(std::vector<Reply> replies);
    ~ScriptedHttpServer();
    ScriptedHttpServer(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

    int Port() const { return m_port; }
    std::string Url(const std::string& path) const;
    // The bytes each connection sent, in order.
    std::vector<std::string> Requests() const;

private:
    void Serve();
    void Answer(int connection, const Reply& reply);

    std::vector<Reply> m_replies;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};
