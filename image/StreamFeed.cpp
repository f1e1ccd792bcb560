/*
 * Lets stream parsers run over a core stream in one go: the end is measured once, at construction,
 * and requests are then answered from the current position.
 */
#include "image/StreamFeed.h"

#include "net/StreamListener.h"

StreamFeed::StreamFeed(ZelStream* source) : ResourceStream(nullptr), m_source(source) {
    if (!m_source) return;
    const int32_t at = m_source->Tell();
    // After a failed seek m_end stays 0, so requests for a byte or more are refused.
    if (at < 0 || m_source->Seek(0, kSeekEnd) != 0) return;
    m_end = m_source->Tell();
    m_source->Seek(at, kSeekSet);
}

int32_t StreamFeed::Read(void* buffer, int32_t size, int32_t count) {
    return m_source ? m_source->Read(buffer, size, count) : 0;
}

int32_t StreamFeed::Seek(int32_t offset, int32_t origin) { return m_source ? m_source->Seek(offset, origin) : -1; }

int32_t StreamFeed::Tell() { return m_source ? m_source->Tell() : -1; }

int32_t StreamFeed::RequestData(int32_t n, int32_t) {
    // The sum is 64-bit so that a large n cannot overflow. At 90 of 100 bytes, n = 10 is data and
    // n = 11 is out of range.
    const int32_t at = Tell();
    return n >= 0 && at >= 0 && int64_t(at) + n <= m_end ? STREAM_DATA : STREAM_OUT_OF_RANGE;
}
