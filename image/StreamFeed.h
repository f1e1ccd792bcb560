#pragma once
#include <cstdint>

#include "net/ResourceStream.h"

// A core stream seen as a resource stream whose data is all there: the
// synchronous loads of the stream-fed pictures run their stream parsers
// over it, so both paths read one layout with the same checks.
class StreamFeed : public ResourceStream {
public:
    explicit StreamFeed(ZelStream* source);

    void Free() override {}
    void Releasei() override {}
    int32_t Close() override { return 0; }
    int32_t Reserved() override { return -1; }
    int32_t Write(const void*, int32_t, int32_t) override { return 0; }
    int32_t Read(void* buffer, int32_t size, int32_t count) override;
    int32_t Seek(int32_t offset, int32_t origin) override;
    int32_t Tell() override;
    int32_t GetLength() override { return int32_t(m_end); }
    // STREAM_DATA when n bytes are left, else STREAM_OUT_OF_RANGE.
    int32_t RequestData(int32_t n, int32_t cookie) override;
    int32_t Abort() override { return 0; }

private:
    ZelStream* m_source;  // not owned
    int64_t m_end = 0;
};
