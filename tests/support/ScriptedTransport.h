#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/host/HttpTransport.h"
#include "zelcore/ZelRef.h"
#include "zelcore/ZelString.h"

// An HTTP transport that plays a script of NET_ events, one per Poll, as
// the host's transport would: only from Poll, holding itself while it calls
// back, silent once aborted or detached. The answers it gets steer it as
// they steer the real one: 3 to NET_HTTP_STATUS drops the rest of that
// exchange (the script holds the one that follows), 1 ends it with a size 0
// NET_COMPLETE, a non-zero NET_ASK_POST adds NET_GET_BODY, and a redirect
// followed makes the server answer the new URL.
class ScriptedTransport : public HttpTransport {
public:
    // One answer of a server.
    struct Response {
        int32_t status = 200;
        std::string headers;       // header lines, each ending in CR LF
        std::string body;
        int32_t pieces = 1;        // NET_DATA events before NET_COMPLETE
        int32_t announced = -1;    // Content-Length; -1 for the body's length
        std::string location;      // a redirect's target: NET_REDIRECT, then the server answers it
    };
    // Queues the answer to url (the transport's url) into the script.
    using Server = std::function<void(ScriptedTransport& transport)>;

    static ScriptedTransport* Create(Server server = nullptr);

    void Free() override {}
    void Releasei() override { delete this; }
    int32_t Open(TransportListener* listener, ZelString url) override;
    int32_t Abort() override;
    int32_t Poll() override;

    // One event: data is the number, or (for the codes that carry text or a
    // body) a pointer to text as the code needs it; size as given, or the
    // body's length when -1.
    void Send(int32_t code, intptr_t number = 0, std::string text = {}, intptr_t size = 0);
    // A whole exchange, from NET_STAGE_1 to NET_COMPLETE.
    void Answer(const Response& response);
    bool IsIdle() const { return m_script.empty(); }

    ZelString url;                                   // the address asked for now
    std::vector<std::string> requestHeaders;         // what NET_BUILD_HEADERS gave, per request
    std::vector<std::string> bodies;                 // what NET_GET_BODY gave
    std::vector<std::pair<int32_t, int32_t>> answers;  // code and answer of every event
    int opens = 0;
    int aborts = 0;

private:
    struct Step {
        int32_t code;
        intptr_t number;
        std::string text;
        intptr_t size;
    };
    explicit ScriptedTransport(Server server) : m_server(std::move(server)) {}
    ~ScriptedTransport() override = default;
    int32_t Dispatch(Step& step);
    // Drops the steps of the exchange under way.
    void DropExchange();

    Server m_server;
    std::deque<Step> m_script;
    std::string m_body;  // the last body handed out, kept in place as the contract asks
};

// Answers SVC_HTTP_TRANSPORT for an engine: every transport it makes asks
// respond for its URLs. It keeps each one for the test to look at.
class ScriptedServer {
public:
    explicit ScriptedServer(ScriptedTransport::Server server) : respond(std::move(server)) {}
    // A new transport, its count of 1 for the caller.
    ScriptedTransport* NewTransport();

    ScriptedTransport::Server respond;
    std::vector<ZelRef<ScriptedTransport>> transports;
};
