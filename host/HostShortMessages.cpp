/*
 * Takes messages from registered listeners and reports how each went on a later call. Send logs
 * the message, asks through the host UI and queues a result in m_due; Tick hands that queue to the
 * listeners. m_listeners decides who may send and who still hears, so it is searched again after
 * the question and before each result.
 */
#include "host/HostShortMessages.h"

#include <algorithm>

#include "core/host/HostUi.h"
#include "core/host/SendResultListener.h"
#include "host/HostText.h"
#include "zelcore/ZelString.h"

namespace {
// "+12" has first = 1 and passes; a lone "+" or an empty text has no digit left and fails.
bool IsNumber(const ZelString& address) {
    const int32_t n = address.GetLength();
    const int32_t first = n > 0 && *address.GetAt(0) == u'+' ? 1 : 0;
    if (n <= first) return false;
    for (int32_t i = first; i < n; ++i)
        if (*address.GetAt(i) < u'0' || *address.GetAt(i) > u'9') return false;
    return true;
}
}  // namespace

void HostShortMessages::Free() {
    m_listeners.clear();
    m_due.clear();
}

int32_t HostShortMessages::AddListener(SendResultListener* listener) {
    if (!listener) return -1;
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
    return 0;
}

int32_t HostShortMessages::RemoveListener(SendResultListener* listener) {
    std::erase(m_listeners, listener);
    // Waiting outcomes go too, so m_due keeps no pointer to a listener that has left.
    std::erase_if(m_due, [&](const Outcome& o) { return o.listener == listener; });
    return 0;
}

int32_t HostShortMessages::Send(SendResultListener* from, const ZelString& address, const ZelString& content) {
    if (std::find(m_listeners.begin(), m_listeners.end(), from) == m_listeners.end()) return -1;
    m_log << "sms to " << HostText::Quote(address) << " text " << HostText::Quote(content) << std::endl;
    ZelString question = ZelString(u"Send a short message to ") + address + u"?\n" + content;
    AddRef();  // the question may reach a host that lets everything go
    const bool yes = m_ui && m_ui->Request(0, MSG_REQ_MESSAGE_BOX, &question, 2) != 0;
    const bool sent = yes && IsNumber(address);
    m_log << "sms " << (sent ? "sent" : yes ? "failed: not a number" : "declined") << std::endl;
    // The sender may have gone while the question was open.
    if (std::find(m_listeners.begin(), m_listeners.end(), from) != m_listeners.end())
        m_due.push_back({from, sent ? SendResultListener::kSent : SendResultListener::kFailed});
    Release();
    return 0;
}

void HostShortMessages::Tick() {
    if (m_due.empty()) return;
    AddRef();
    std::vector<Outcome> due;
    // Emptied before the calls: a Send made from inside OnSendResult queues into the fresh m_due
    // and waits for the next Tick.
    due.swap(m_due);
    for (size_t i = 0; i < due.size(); ++i) {
        // A listener removed by an earlier outcome's call hears nothing.
        if (std::find(m_listeners.begin(), m_listeners.end(), due[i].listener) == m_listeners.end()) continue;
        due[i].listener->OnSendResult(due[i].result, 0, 0);
    }
    Release();
}
