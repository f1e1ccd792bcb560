/*
 * Supplies the resource manager's default answers and keeps the list of request-done listeners.
 * AddListener asks HasListener first, so a pointer enters the list once; a derived manager walks
 * the same list to notify them. The list holds plain pointers, so a listener has to be removed
 * before it is destroyed.
 */
#include "net/ListenerHost.h"

int32_t ListenerHost::Request(StreamListener*, const ZelString&, int32_t, int32_t) { return -1; }
int32_t ListenerHost::Download(StreamListener*, const ZelString&, const ZelString&, int32_t, int32_t) { return -1; }
int32_t ListenerHost::OpenFile(StreamListener*, const ZelString&, int32_t, int32_t) { return -1; }
int32_t ListenerHost::Cancel(StreamListener*) { return -1; }
int32_t ListenerHost::OpenTempCache(const ZelString&, int32_t) { return -1; }
int32_t ListenerHost::CloseTempCache() { return -1; }
int32_t ListenerHost::Tick() { return 0; }
int32_t ListenerHost::OnStreamDone(ResourceStream*) { return 0; }
ChunkDecoder* ListenerHost::CreateDecoder() { return nullptr; }
int32_t ListenerHost::OnFetchDone(const PackedDateTime*) { return 0; }

int32_t ListenerHost::HasListener(RequestDoneListener* p) {
    for (int32_t i = 0; i < m_doneListeners.GetCount(); ++i)
        if (m_doneListeners.GetAt(i) == p) return 1;
    return 0;
}

int32_t ListenerHost::AddListener(RequestDoneListener* p) {
    if (HasListener(p)) return 1;
    return m_doneListeners.Add(p);
}

int32_t ListenerHost::RemoveListener(RequestDoneListener* p) {
    int32_t removed = 0;
    // Walks backwards: RemoveAt closes the gap, so a forward walk would skip the entry after each
    // removed one.
    for (int32_t i = m_doneListeners.GetCount() - 1; i >= 0; --i) {
        if (m_doneListeners.GetAt(i) != p) continue;
        m_doneListeners.RemoveAt(i, 1);
        ++removed;
    }
    return removed;
}
