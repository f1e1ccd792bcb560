/*
 * Carries a request through connecting, sending, receiving and reporting, as a state machine that
 * moves on only in Poll. Emit brings each step to the listener, which may abort, reopen or drop
 * the transport during the call, so the code after an Emit goes on only if it returned true. A
 * resend or a redirect sets the phase back to kStart, and the next Poll makes a new connection.
 * m_phase says what the next Poll does, and m_request tells whether the request is still the one
 * that a call began with.
 */
#include "host/CurlHttpTransport.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "core/host/NetCodes.h"
#include "host/HostText.h"
#include "host/HttpRequest.h"
#include "zelcore/ZelOSUtil.h"
#include "zelcore/ZelRef.h"

namespace {

const uint8_t kNoBytes[1] = {0};

// The unsigned subtraction stays right when the timer wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
int32_t Elapsed(uint32_t since) { return int32_t(ZelOSUtil::GetTimer() - since); }

ZelString FromLatin1(const std::string& bytes) {
    std::vector<char16_t> units(bytes.begin(), bytes.end());
    // Where char is signed, the copy above turns byte 0xE9 into 0xFFE9. Going through unsigned
    // char gives the Latin-1 unit 0x00E9.
    for (size_t i = 0; i < bytes.size(); ++i) units[i] = static_cast<unsigned char>(bytes[i]);
    return ZelString(units.data(), int32_t(units.size()));
}

// Adds the host's CA file to the certificates curl has loaded from the system.
CURLcode AddCaFile(CURL*, void* sslContext, void* path) {
    // The store belongs to the SSL context and is not freed here. A file that cannot be loaded
    // fails the connection instead of going on without its certificates.
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    return store && X509_STORE_load_file(store, static_cast<const std::string*>(path)->c_str()) == 1
               ? CURLE_OK
               : CURLE_SSL_CACERT_BADFILE;
}

bool IsRedirect(int32_t status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

CurlHttpTransport* CurlHttpTransport::Create(const std::string& caFile) {
    // The static runs curl's global setup once, on the first call, however many transports are
    // made.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)ready;  // a transport that cannot connect fails its request
    return new CurlHttpTransport(caFile);
}

CurlHttpTransport::CurlHttpTransport(std::string caFile) : m_caFile(std::move(caFile)) {}

CurlHttpTransport::~CurlHttpTransport() { CloseConnection(); }

void CurlHttpTransport::Free() { CloseConnection(); }

void CurlHttpTransport::Releasei() { delete this; }

// Only records the request; the next Poll connects. The new m_request makes an Emit that is still
// waiting for its listener return false, so the old request's code stops there.
int32_t CurlHttpTransport::Open(TransportListener* listener, ZelString url) {
    CloseConnection();
    ++m_request;
    m_listener = listener;
    m_url = url;
    m_phase = Phase::kStart;
    m_redirects = 0;
    m_retries = 0;
    m_forceGet = false;
    return 0;
}

// Sends no event to the listener. A transport that was never opened stays kIdle; otherwise kDone
// keeps Poll from doing more until the next Open.
int32_t CurlHttpTransport::Abort() {
    ++m_request;
    CloseConnection();
    if (m_phase != Phase::kIdle) m_phase = Phase::kDone;
    return 0;
}

int32_t CurlHttpTransport::Poll() {
    // A listener may release this transport from inside a call.
    ZelRef<CurlHttpTransport> self(this);
    if (m_phase == Phase::kIdle || m_phase == Phase::kDone) return 0;
    if (m_listener) {
        switch (m_phase) {
            case Phase::kStart: Connect(); break;
            case Phase::kConnecting: AwaitConnect(); break;
            case Phase::kExchanging: Exchange(); break;
            default: break;
        }
    }
    // Nobody to report to: the request is over.
    if (!m_listener && m_phase != Phase::kIdle) {
        CloseConnection();
        m_phase = Phase::kDone;
    }
    return 0;
}

// If the listener calls Open during the event, m_request goes from 4 to 5, say, and the result is
// false although the phase is a live kStart again. The answer is stored even when the result is
// false.
bool CurlHttpTransport::Emit(int32_t code, intptr_t data, intptr_t size, int32_t* answer) {
    if (!m_listener) return false;
    uint32_t request = m_request;
    int32_t result = m_listener->OnTransportEvent(code, data, size);
    if (answer) *answer = result;
    return m_request == request && m_listener && m_phase != Phase::kDone;
}

intptr_t CurlHttpTransport::BodyData() const {
    const ByteBuffer& body = m_response->Body();
    return reinterpret_cast<intptr_t>(body.GetLength() == 0 ? kNoBytes : body.GetData());
}

// Closes and sets kDone before the event, so that a listener may call Open from inside it without
// the new request being overwritten. The data may point into m_response, which CloseConnection
// leaves alone.
void CurlHttpTransport::Finish(int32_t code, intptr_t data, intptr_t size) {
    CloseConnection();
    m_phase = Phase::kDone;
    Emit(code, data, size);
}

// The easy handle must leave the multi handle before either is cleaned up. Cleared pointers make a
// second call do nothing, as when the destructor follows Free.
void CurlHttpTransport::CloseConnection() {
    if (m_easy) {
        // Removing a connect-only transfer closes its connection.
        if (m_multi) curl_multi_remove_handle(m_multi, m_easy);
        curl_easy_cleanup(m_easy);
        m_easy = nullptr;
    }
    if (m_multi) {
        curl_multi_cleanup(m_multi);
        m_multi = nullptr;
    }
}

// Resets what belongs to one connection. The redirect and retry counts and m_forceGet stay, since
// they span the connections of one request.
void CurlHttpTransport::Connect() {
    m_response = std::make_unique<HttpResponseParser>(kBodyCap);
    m_started = false;
    m_reported = 0;
    m_out.clear();
    m_outSent = 0;
    if (!m_target.Parse(HostText::ToUtf8(m_url))) return Finish(NET_FAILED);
    m_multi = curl_multi_init();
    m_easy = curl_easy_init();
    if (!m_multi || !m_easy) return Finish(NET_FAILED);
    // curl only connects; proxies from the environment are not used, so a
    // request goes where its URL says.
    bool ok = curl_easy_setopt(m_easy, CURLOPT_URL, m_target.Origin().c_str()) == CURLE_OK &&
              curl_easy_setopt(m_easy, CURLOPT_CONNECT_ONLY, 1L) == CURLE_OK &&
              curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
              curl_easy_setopt(m_easy, CURLOPT_PROXY, "") == CURLE_OK &&
              curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
              curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
              curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    // curl keeps the address of m_caFile, not a copy, so the string must stay unchanged while the
    // handle lives.
    if (ok && m_target.IsSecure() && !m_caFile.empty())
        ok = curl_easy_setopt(m_easy, CURLOPT_SSL_CTX_FUNCTION, &AddCaFile) == CURLE_OK &&
             curl_easy_setopt(m_easy, CURLOPT_SSL_CTX_DATA, &m_caFile) == CURLE_OK;
    if (!ok || curl_multi_add_handle(m_multi, m_easy) != CURLM_OK) return Finish(NET_FAILED);
    m_since = ZelOSUtil::GetTimer();
    m_phase = Phase::kConnecting;
    // On false the handles may already be closed, so nothing here may touch them.
    if (!Emit(NET_STAGE_1)) return;
    AwaitConnect();
}

// With CURLOPT_CONNECT_ONLY the transfer counts as done once the connection is up, TLS included,
// so a done message without an error means connected.
void CurlHttpTransport::AwaitConnect() {
    int running = 0;
    curl_multi_perform(m_multi, &running);
    bool connected = false;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        if (message->data.result != CURLE_OK) return Finish(NET_FAILED);
        connected = true;
    }
    if (!connected) {
        if (Elapsed(m_since) > int32_t(kConnectTimeout)) Finish(NET_FAILED);
        return;
    }
    // The phase changes before the listener is called, so that an Abort or Open made during the
    // event has the last word.
    m_phase = Phase::kExchanging;
    if (!Emit(NET_STAGE_2) || !ComposeRequest()) return;
    // From here m_since times the idle limit, no longer the connect limit.
    m_since = ZelOSUtil::GetTimer();
    Exchange();
}

// Asks in a fixed order: POST or not, header lines, then the body if there is one. After a
// redirect that forces GET the listener is still asked, but its answer no longer counts.
bool CurlHttpTransport::ComposeRequest() {
    int32_t post = 0;
    if (!Emit(NET_ASK_POST, 0, 0, &post)) return false;
    m_post = post != 0 && !m_forceGet;
    ZelString lines;
    if (!Emit(NET_BUILD_HEADERS, reinterpret_cast<intptr_t>(&lines))) return false;
    size_t length = 0;
    if (m_post) {
        m_postBody.Reset();
        int32_t n = 0;
        if (!Emit(NET_GET_BODY, reinterpret_cast<intptr_t>(&m_postBody), reinterpret_cast<intptr_t>(&n))) return false;
        // The listener's count is held to the bytes really in the buffer: 500 with a body of 200
        // sends 200, and -1 sends none.
        length = size_t(std::clamp(n, 0, m_postBody.GetLength()));
    }
    m_out = HttpRequest::Compose(m_post, m_target, lines, m_postBody.GetData(), length);
    return true;
}

// Sends what the socket takes, reads what has come, then reports once for this Poll. Reading
// starts even with part of the request unsent, since CURLE_AGAIN only ends the sending loop.
void CurlHttpTransport::Exchange() {
    bool active = false;
    while (m_outSent < m_out.size()) {
        size_t n = 0;
        CURLcode rc = curl_easy_send(m_easy, m_out.data() + m_outSent, m_out.size() - m_outSent, &n);
        if (rc == CURLE_AGAIN) break;
        // A server may answer and close before it has read the whole request.
        if (rc != CURLE_OK) n = m_out.size() - m_outSent;
        m_outSent += n;
        active = active || n > 0;
    }
    uint8_t buffer[64 * 1024];
    // The limit keeps a fast server from holding the caller in one Poll. It is checked before each
    // read, so a last read through the buffer can go past it by less than 64 KiB.
    for (size_t total = 0; total < kReadPerPoll && !m_response->Complete() && !m_response->Broken();) {
        // Body bytes go straight into the body where its framing allows; the
        // short rest of a chunk comes through the buffer with what follows it.
        size_t room = kReadPerPoll - total;
        uint8_t* into = m_response->BodyRoom(room);
        // The cut-off is 16384 bytes: room for 20000 is read in place, room for 10000 goes through
        // the buffer.
        if (room < sizeof buffer / 4) into = nullptr;
        size_t n = 0;
        CURLcode rc = into ? curl_easy_recv(m_easy, into, room, &n) : curl_easy_recv(m_easy, buffer, sizeof buffer, &n);
        if (rc == CURLE_AGAIN) break;
        // No error and no bytes means the server closed the connection in order; End is told which
        // of the two it was, so that the parser can judge whether the response is whole.
        if (rc != CURLE_OK || n == 0) {
            m_response->End(rc == CURLE_OK);
            break;
        }
        active = true;
        total += n;
        if (into) m_response->BodyReceived(n);
        else m_response->Feed(buffer, n);
    }
    if (active) m_since = ZelOSUtil::GetTimer();
    Report();
    // Report may have finished the request or set it back to kStart, so the limit applies only if
    // the exchange still goes on.
    if (m_phase == Phase::kExchanging && Elapsed(m_since) > int32_t(kIdleTimeout))
        Finish(m_started ? NET_CONNECTION_LOST : NET_FAILED);
}

void CurlHttpTransport::Report() {
    HttpResponseParser& response = *m_response;
    if (!m_started) {
        if (!response.HeadersDone()) {
            if (response.Broken()) Finish(NET_FAILED);
            return;
        }
        if (!ReportHeaders()) return;
    }
    size_t size = size_t(response.Body().GetLength());
    // The event carries the body from its start, not just the new part: with 1000 bytes reported
    // and 500 more received, it gives 1500.
    if (size > m_reported) {
        m_reported = size;
        if (!Emit(NET_DATA, BodyData(), intptr_t(size))) return;
    }
    if (response.Complete()) Finish(NET_COMPLETE, BodyData(), intptr_t(size));
    else if (response.Broken()) Finish(NET_CONNECTION_LOST);
}

bool CurlHttpTransport::ReportHeaders() {
    HttpResponseParser& response = *m_response;
    int32_t status = response.Status();
    int32_t answer = 0;
    if (!Emit(NET_HTTP_STATUS, status, 0, &answer)) return false;
    if (answer == kStatusResend) {
        CloseConnection();
        // Two resends are made; the third request for one fails. The count starts again at each
        // redirect.
        if (++m_retries > kMaxRetries) Finish(NET_FAILED);
        else m_phase = Phase::kStart;
        return false;
    }
    if (answer == kStatusTaken) {
        Finish(NET_COMPLETE, reinterpret_cast<intptr_t>(kNoBytes), 0);
        return false;
    }
    ZelString block = FromLatin1(response.Block());
    if (!Emit(NET_RESPONSE_HEADERS, reinterpret_cast<intptr_t>(&block))) return false;
    // A redirect status without a Location header goes on as an ordinary response.
    if (IsRedirect(status) && !response.Header("location").empty()) {
        Redirect(status);
        return false;
    }
    m_started = true;
    int64_t length = response.ContentLength();  // within the body cap
    // A negative length is reported as 0.
    return Emit(NET_RESPONSE_START, status, intptr_t(std::max<int64_t>(length, 0)));
}

void CurlHttpTransport::Redirect(int32_t status) {
    std::string next;
    // The tenth redirect is still followed, the eleventh fails.
    if (m_redirects >= kMaxRedirects || !m_target.Resolve(m_response->Header("location"), next))
        return Finish(NET_FAILED);
    ZelString url = HostText::ToZel(next);
    int32_t answer = 0;
    if (!Emit(NET_REDIRECT, reinterpret_cast<intptr_t>(&url), 0, &answer)) return;
    // The listener may have rewritten the address; it must still be one we go to.
    HttpUrl check;
    if (answer != 0 || !check.Parse(HostText::ToUtf8(url))) return Finish(NET_FAILED);
    ++m_redirects;
    m_retries = 0;
    // As browsers do: a 303 and a 301/302 after a POST fetch the new address.
    if (status == 303 || ((status == 301 || status == 302) && m_post)) m_forceGet = true;
    m_url = url;
    CloseConnection();
    // The redirect's own response ends empty; the next request starts on the next Poll.
    m_started = true;
    if (!Emit(NET_RESPONSE_START, status, 0)) return;
    // Set before the last event, so that an Abort or Open from inside it is not overwritten.
    // Finish would leave kDone here, and the new address would never be fetched.
    m_phase = Phase::kStart;
    Emit(NET_COMPLETE, reinterpret_cast<intptr_t>(kNoBytes), 0);
}
