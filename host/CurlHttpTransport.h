#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/host/ByteBuffer.h"
#include "core/host/HttpTransport.h"
#include "host/HttpResponseParser.h"
#include "host/HttpUrl.h"

// The host's HTTP transport. libcurl resolves, connects and does TLS
// (certificate and host name verified) on a multi handle that only Poll
// drives; over the connection it has made, the transport speaks HTTP/1.1
// itself, one request per connection, so that it asks the listener for the
// request only once the connection is up, and adds no header of its own
// beyond Host, Content-Length, Connection and Accept-Encoding. Redirects are
// reported for the stream to follow; cookies are the cookie store's.
class CurlHttpTransport final : public HttpTransport {
public:
    static constexpr uint32_t kConnectTimeout = 20000;  // ms from the start until connected
    static constexpr uint32_t kIdleTimeout = 30000;     // ms without a byte either way
    static constexpr size_t kBodyCap = size_t(64) << 20;
    static constexpr int32_t kMaxRedirects = 10;
    static constexpr int32_t kMaxRetries = 2;  // resends asked for by the answer 3, per address
    static constexpr size_t kReadPerPoll = 256 * 1024;

    // Answers to NET_HTTP_STATUS besides going on.
    static constexpr int32_t kStatusTaken = 1;   // the listener has finished the request itself
    static constexpr int32_t kStatusResend = 3;  // drop the response and send the request again

    // A new transport with a count of 1. caFile: a file of CA certificates
    // trusted beside the system's (a Linux path; empty for none).
    static CurlHttpTransport* Create(const std::string& caFile);

    int32_t Open(TransportListener* listener, ZelString url) override;
    int32_t Abort() override;
    int32_t Poll() override;

    void Free() override;
    void Releasei() override;

private:
    enum class Phase { kIdle, kStart, kConnecting, kExchanging, kDone };

    explicit CurlHttpTransport(std::string caFile);
    ~CurlHttpTransport() override;

    void Connect();
    void AwaitConnect();
    // Asks the listener what to send; false when it went away meanwhile.
    bool ComposeRequest();
    void Exchange();
    void Report();
    // The events of a finished header block; false when nothing of the
    // response is to be reported any more.
    bool ReportHeaders();
    void Redirect(int32_t status);
    // Calls the listener; false when the request is over for it afterwards
    // (aborted, opened anew or the listener gone).
    bool Emit(int32_t code, intptr_t data = 0, intptr_t size = 0, int32_t* answer = nullptr);
    // The body's bytes for an event: never null, so that copying none is safe.
    intptr_t BodyData() const;
    // Ends the request with its last event.
    void Finish(int32_t code, intptr_t data = 0, intptr_t size = 0);
    void CloseConnection();

    std::string m_caFile;
    Phase m_phase = Phase::kIdle;
    uint32_t m_request = 0;  // changes with every Open and Abort
    ZelString m_url;
    HttpUrl m_target;
    void* m_multi = nullptr;  // CURLM*
    void* m_easy = nullptr;   // CURL*
    uint32_t m_since = 0;     // start of the connect, then the last byte sent or received
    std::string m_out;
    size_t m_outSent = 0;
    ByteBuffer m_postBody;
    // Replaced only when a connection starts, never inside a callback: the
    // body handed out stays valid through the call.
    std::unique_ptr<HttpResponseParser> m_response;
    bool m_started = false;  // NET_RESPONSE_START sent for this response
    size_t m_reported = 0;   // body bytes reported so far
    int32_t m_redirects = 0;
    int32_t m_retries = 0;
    bool m_post = false;      // the request being sent is a POST
    bool m_forceGet = false;  // a redirect turned the request into a GET
};
