/*
 * A stream over bytes held in memory, of which only those before m_arrived can be read.
 * RequestData remembers a mark it cannot meet yet, and Arrive moves the arrived end forward and
 * tells the listener once that mark is reached.
 */
#include "support/TrickleStream.h"

#include <algorithm>
#include <cstring>

#include "net/StreamListener.h"

TrickleStream::TrickleStream(std::string bytes, bool allThere)
    : ResourceStream(nullptr), m_bytes(std::move(bytes)), m_arrived(allThere ? m_bytes.size() : 0) {}

int32_t TrickleStream::Read(void* buffer, int32_t size, int32_t count) {
    if (size <= 0 || count <= 0) return 0;
    // Whole items only: 10 bytes left with a size of 4 give 2 items, and 2 bytes stay unread.
    int64_t items = std::min<int64_t>(count, int64_t(m_arrived - m_pos) / size);
    std::memcpy(buffer, m_bytes.data() + m_pos, size_t(items * size));
    m_pos += size_t(items * size);
    return int32_t(items);
}

int32_t TrickleStream::Seek(int32_t offset, int32_t origin) {
    // Seeking from the end counts from what has arrived, not from the full length.
    int64_t base = origin == kSeekSet ? 0 : origin == kSeekCur ? int64_t(m_pos) : int64_t(m_arrived);
    if (base + offset < 0 || base + offset > int64_t(m_arrived)) return -1;
    m_pos = size_t(base + offset);
    return 0;
}

int32_t TrickleStream::RequestData(int32_t n, int32_t cookie) {
    const int64_t mark = int64_t(m_pos) + n;
    if (n < 0 || mark > int64_t(m_bytes.size())) return STREAM_OUT_OF_RANGE;
    if (mark <= int64_t(m_arrived)) return STREAM_DATA;
    // One request is remembered at a time; a later one replaces it.
    m_waiting = true;
    m_wanted = mark;
    m_cookie = cookie;
    return 0;
}

int32_t TrickleStream::Abort() {
    ++aborts;
    listener = nullptr;
    m_waiting = false;
    return 0;
}

int32_t TrickleStream::Open(StreamListener* l) {
    listener = l;
    return lastAnswer = l->OnStreamOpen(this, 0, 0);
}

void TrickleStream::Arrive(size_t n) {
    m_arrived = std::min(m_bytes.size(), m_arrived + n);
    if (!m_waiting || m_wanted > int64_t(m_arrived) || !listener) return;
    // Cleared before the callback, so the listener can ask for more from inside it.
    m_waiting = false;
    lastAnswer = listener->OnStreamEvent(STREAM_DATA, m_cookie, 0);
}

int32_t TrickleStream::Trickle(size_t n) {
    // An answer of 1 already given at Open counts too.
    int32_t any = lastAnswer == 1;
    while (m_arrived < m_bytes.size()) {
        Arrive(n);
        any |= lastAnswer == 1;
    }
    return any;
}

void TrickleStream::Complete() {
    if (listener) lastAnswer = listener->OnStreamEvent(STREAM_COMPLETE, 0, 0);
}

void TrickleStream::Fail() {
    if (listener) lastAnswer = listener->OnStreamEvent(STREAM_FAILED, 0, 0);
}
