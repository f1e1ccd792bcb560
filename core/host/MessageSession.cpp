/*
 * Gives a protocol session its default answers: opening and closing go to the listener, and its
 * reply can refuse only the opening. SetText and Unlock form a pair around the mutex, which lives
 * from construction until Free.
 */
#include "core/host/MessageSession.h"

#include "zelcore/ZelMutex.h"

MessageSession::MessageSession(int32_t sessionId, SessionListener* listener, int32_t kind)
    : m_mutex(ZelMutex::Create()), m_sessionId(sessionId), m_listener(listener), m_kind(kind) {}

MessageSession::~MessageSession() { Free(); }

void MessageSession::Free() {
    if (m_mutex) m_mutex->Release();
    // The destructor calls Free again, so the null prevents a second release.
    m_mutex = nullptr;
}

int32_t MessageSession::Notify(int32_t code, int32_t detail) {
    return m_listener ? m_listener->OnSessionEvent(m_sessionId, code, detail) : 0;
}

// Without a listener Notify gives 0, so the opening is accepted.
int32_t MessageSession::OnOpen(int32_t detail) { return Notify(SESSION_QUERY, detail) != 0 ? kRefused : 0; }

int32_t MessageSession::Start() { return kRefused; }

int32_t MessageSession::Stop() { return 0; }

int32_t MessageSession::OnClose() {
    Notify(SESSION_ENDED, 0);
    return 0;
}

int32_t MessageSession::SetText(const ZelString& text) {
    if (m_mutex) m_mutex->Lock();
    m_text = text;
    return 0;
}

int32_t MessageSession::Unlock() {
    if (m_mutex) m_mutex->Unlock();
    return 0;
}
