#pragma once
#include <cstdint>
#include <string>

#include "net/ResourceStream.h"

class StreamListener;

// A resource stream whose bytes arrive when the test says so. RequestData
// answers STREAM_DATA for bytes that have arrived and otherwise remembers
// the cookie; Arrive reports it to the listener once the bytes are there.
class TrickleStream : public ResourceStream {
public:
    explicit TrickleStream(std::string bytes, bool allThere = false);

    StreamListener* listener = nullptr;
    int aborts = 0;
    int32_t lastAnswer = 0;  // the listener's answer to the last event

    void Free() override {}
    void Releasei() override { delete this; }
    int32_t Close() override { return 0; }
    int32_t Reserved() override { return -1; }
    int32_t Write(const void*, int32_t, int32_t) override { return 0; }
    // Never past the bytes that have arrived.
    int32_t Read(void* buffer, int32_t size, int32_t count) override;
    int32_t Seek(int32_t offset, int32_t origin) override;
    int32_t Tell() override { return int32_t(m_pos); }
    int32_t GetLength() override { return int32_t(m_bytes.size()); }
    int32_t RequestData(int32_t n, int32_t cookie) override;
    int32_t Abort() override;

    // Opens listener on the stream; its answer.
    int32_t Open(StreamListener* l);
    // n more bytes arrive (at most what is left); a waiting request that is
    // met is reported.
    void Arrive(size_t n);
    // Every byte arrives in pieces of n; the listener's answers or'ed: 1 when
    // any event completed it.
    int32_t Trickle(size_t n);
    void Complete();  // STREAM_COMPLETE
    void Fail();      // STREAM_FAILED
    bool Waiting() const { return m_waiting; }
    size_t Position() const { return m_pos; }

private:
    std::string m_bytes;
    size_t m_arrived;
    size_t m_pos = 0;
    int64_t m_wanted = 0;
    int32_t m_cookie = 0;
    bool m_waiting = false;
};
