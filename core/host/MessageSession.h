#pragma once
#include <cstdint>

#include "core/host/SessionListener.h"
#include "zelcore/ZelObject.h"
#include "zelcore/ZelString.h"

class ZelMutex;

// One exchange of the private protocol, driven by the host's message
// transport (see MessageTransport for the order of the calls). The base
// answers the opening query through its listener; a session that does not
// start answers 4 to Start.
class MessageSession : public ZelObject {
public:
    static constexpr int32_t kRefused = 4;
    // Answers of GetRequest and OnReply.
    static constexpr int32_t kEnded = 0;
    static constexpr int32_t kMoreComing = 1;
    static constexpr int32_t kRequestReady = 2;
    static constexpr int32_t kUnexpected = 3;

    void Free() override;
    ~MessageSession() override;

    // SESSION_QUERY to the listener: kRefused when it answers nonzero.
    virtual int32_t OnOpen(int32_t detail);
    virtual int32_t Start();
    virtual int32_t Stop();
    // kRequestReady with a message in data and length (valid until the
    // next call), or 0 with nothing to send.
    virtual int32_t GetRequest(const uint8_t** data, int32_t* length) = 0;
    virtual int32_t OnReply(const uint8_t* data, int32_t length) = 0;
    // SESSION_ENDED to the listener.
    virtual int32_t OnClose();
    // Locks the session and stores text; the lock stays until Unlock.
    virtual int32_t SetText(const ZelString& text);
    virtual int32_t Unlock();

    int32_t GetSessionId() const { return m_sessionId; }
    int32_t GetKind() const { return m_kind; }
    // A listener that is gone is cleared, so that nothing reaches it.
    void SetListener(SessionListener* listener) { m_listener = listener; }

protected:
    MessageSession(int32_t sessionId, SessionListener* listener, int32_t kind);
    int32_t Notify(int32_t code, int32_t detail);

private:
    ZelMutex* m_mutex;
    int32_t m_sessionId;
    SessionListener* m_listener;
    int32_t m_kind;
    ZelString m_text;
};
