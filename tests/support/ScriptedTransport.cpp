/*
 * Plays queued steps to a listener, one event per Poll, and lets each answer change what is still
 * queued. Open passes control to the server function, which fills the queue through Send and
 * Answer. Poll takes the front step, and Dispatch gives it the arguments its code needs and calls
 * the listener. Steps that an answer calls for go to the front, so they play before the rest.
 */
#include "support/ScriptedTransport.h"

#include <algorithm>

#include "core/host/ByteBuffer.h"
#include "core/host/NetCodes.h"
#include "support/TestSupport.h"

namespace {
// A step that sends nothing: the server answers the URL a redirect led to.
constexpr int32_t kFollow = 0;
}  // namespace

ScriptedTransport* ScriptedTransport::Create(Server server) { return new ScriptedTransport(std::move(server)); }

int32_t ScriptedTransport::Open(TransportListener* listener, ZelString address) {
    m_listener = listener;
    url = address;
    ++opens;
    // The server finds url already set and can choose its answer by it; the listener hears nothing
    // until Poll.
    if (m_server) m_server(*this);
    return 0;
}

int32_t ScriptedTransport::Abort() {
    ++aborts;
    m_script.clear();
    return 0;
}

int32_t ScriptedTransport::Poll() {
    // A follow step is no event, so it does not use up the Poll: the server queues the next
    // exchange and its first step plays at once.
    while (!m_script.empty() && m_script.front().code == kFollow) {
        m_script.pop_front();
        if (m_server) m_server(*this);
    }
    if (!m_listener || m_script.empty()) return 0;
    // The step is copied and removed first, because the callback may abort and clear the script,
    // and Dispatch may push to its front.
    Step step = m_script.front();
    m_script.pop_front();
    // The listener may drop its reference during the callback; this one keeps the object alive
    // until the answer is recorded.
    AddRef();
    int32_t answer = Dispatch(step);
    answers.emplace_back(step.code, answer);
    Release();
    return 0;
}

void ScriptedTransport::Send(int32_t code, intptr_t number, std::string text, intptr_t size) {
    m_script.push_back(Step{code, number, std::move(text), size});
}

void ScriptedTransport::Answer(const Response& r) {
    Send(NET_STAGE_1);
    Send(NET_STAGE_2);
    Send(NET_ASK_POST);
    Send(NET_BUILD_HEADERS);
    Send(NET_HTTP_STATUS, r.status);
    Send(NET_RESPONSE_HEADERS, 0, "HTTP/1.1 " + std::to_string(r.status) + " Status\r\n" + r.headers);
    if (!r.location.empty()) {
        Send(NET_REDIRECT, 0, r.location);
        Send(NET_RESPONSE_START, r.status, {}, 0);
        Send(NET_COMPLETE, 0, {}, 0);
        // When this step is reached, url holds the redirect's target. A refused redirect drops
        // this step with the rest of the exchange.
        Send(kFollow);
        return;
    }
    Send(NET_RESPONSE_START, r.status, {}, r.announced < 0 ? intptr_t(r.body.size()) : r.announced);
    size_t pieces = r.body.empty() ? 0 : size_t(std::max(r.pieces, 1));
    for (size_t i = 1; i <= pieces; ++i) {
        // Each event carries the body from its start, not just the new piece: 10 bytes in 3 pieces
        // arrive as the first 3, 6 and 10. An empty body has no NET_DATA.
        std::string sofar = r.body.substr(0, r.body.size() * i / pieces);
        intptr_t n = intptr_t(sofar.size());
        Send(NET_DATA, 0, std::move(sofar), n);
    }
    Send(NET_COMPLETE, 0, r.body, intptr_t(r.body.size()));
}

// Stops at the next NET_STAGE_1, so an exchange already queued behind this one survives.
void ScriptedTransport::DropExchange() {
    while (!m_script.empty() && m_script.front().code != NET_STAGE_1) m_script.pop_front();
}

int32_t ScriptedTransport::Dispatch(Step& step) {
    TransportListener* listener = m_listener;
    switch (step.code) {
        case NET_BUILD_HEADERS: {
            ZelString text;
            int32_t answer = listener->OnTransportEvent(step.code, reinterpret_cast<intptr_t>(&text), 0);
            requestHeaders.push_back(ToUtf8(text));
            return answer;
        }
        case NET_RESPONSE_HEADERS:
        case NET_REDIRECT: {
            ZelString text = Z(step.text);
            int32_t answer = listener->OnTransportEvent(step.code, reinterpret_cast<intptr_t>(&text), 0);
            if (step.code == NET_REDIRECT && m_listener) {
                if (answer == 0) {
                    url = text;  // as the listener left it
                } else {
                    // A non-zero answer refuses the redirect: the next Poll reports NET_FAILED,
                    // and url stays as it was.
                    DropExchange();
                    m_script.push_front(Step{NET_FAILED, 0, {}, 0});
                }
            }
            return answer;
        }
        case NET_DATA:
        case NET_COMPLETE:
            // Moved into a member so that the pointer outlives this call; the next body event
            // replaces it.
            m_body = std::move(step.text);
            return listener->OnTransportEvent(step.code, reinterpret_cast<intptr_t>(m_body.data()), step.size);
        case NET_GET_BODY: {
            ByteBuffer body;
            int32_t n = 0;
            int32_t answer = listener->OnTransportEvent(step.code, reinterpret_cast<intptr_t>(&body),
                                                        reinterpret_cast<intptr_t>(&n));
            // The count comes from the listener, so it is held to the buffer: 12 claimed with 8
            // present records 8, a negative count records none.
            bodies.emplace_back(reinterpret_cast<const char*>(body.GetData()),
                                size_t(std::clamp(n, 0, body.GetLength())));
            return answer;
        }
        default:
            break;
    }
    int32_t answer = listener->OnTransportEvent(step.code, step.number, step.size);
    // A listener that detached during the callback no longer steers the script.
    if (!m_listener) return answer;
    // At the front, so the body is asked for before NET_BUILD_HEADERS.
    if (step.code == NET_ASK_POST && answer != 0) m_script.push_front(Step{NET_GET_BODY, 0, {}, 0});
    if (step.code == NET_HTTP_STATUS && answer == 3) {
        // The request goes out again; the server answers it anew.
        DropExchange();
        if (m_script.empty() && m_server) m_server(*this);
    }
    if (step.code == NET_HTTP_STATUS && answer == 1) {
        DropExchange();
        m_script.push_front(Step{NET_COMPLETE, 0, {}, 0});
    }
    return answer;
}

ScriptedTransport* ScriptedServer::NewTransport() {
    // The transport gets its own copy of respond, so a later change to respond affects new
    // transports alone.
    ScriptedTransport* transport = ScriptedTransport::Create(respond);
    transports.emplace_back(transport);  // shared: the caller keeps the count of 1
    return transport;
}
