#pragma once
#include <cstdint>
#include <vector>

#include "zelcore/ZelDataDecoder.h"
#include "zelcore/ZelObject.h"
#include "zelcore/ZelRef.h"

class ResourceStream;

// Reads one chunked payload from a resource stream into an output area as
// the bytes arrive. The payload is 32-bit little-endian words: a method (0
// stored, 1 zlib, 2 to 4 raw deflate, any other ends at once with nothing
// written), then a stored length and its bytes, or chunks of a length and
// its compressed bytes ended by a length of 0.
//
// Each wait is a RequestData whose cookie is the step to resume; the client
// hands the cookie of every STREAM_DATA back to Step. Data that is there is
// decoded in a loop within one call. Nothing is ever written past the room
// given to Start: a stored length or unpacked data that does not fit, a
// negative length, a chunk above kMaxChunk, damaged data or a short read end
// the payload as failed.
class ChunkDecoder : public ZelObject {
public:
    static constexpr int32_t kInitialCapacity = 20480;
    static constexpr int32_t kMaxChunk = 1 << 20;

    static ChunkDecoder* Create();  // count 1

    void Free() override;
    void Releasei() override;

    // Starts reading a payload into output, which has room bytes. 0 when the
    // payload has ended (decoded or failed), 1 while it waits for the stream.
    int32_t Start(ResourceStream* stream, void* output, int32_t room);
    // Resumes from step (the cookie of a STREAM_DATA); answers as Start. A
    // cookie other than the one awaited changes nothing.
    int32_t Step(int32_t step);
    void ReleaseDecoder();

    bool IsFailed() const { return m_failed; }
    // Bytes written so far.
    int32_t GetWritten() const { return m_written; }

private:
    enum Stage : int32_t { kMethod = 0, kChunkLength = 1, kChunkData = 2, kStoredLength = 5, kStoredData = 6 };
    struct Next {
        int32_t bytes;  // to wait for before stage; -1: the payload has ended
        int32_t stage;
    };

    ChunkDecoder() = default;
    ~ChunkDecoder() override = default;

    Next Run(int32_t stage);
    Next Fail();
    bool ReadWord(int32_t& value);
    bool Unpack(const uint8_t* data, int32_t n);

    ZelRef<ZelDataDecoder> m_decoder;
    ResourceStream* m_stream = nullptr;  // not owned
    std::vector<uint8_t> m_buffer = std::vector<uint8_t>(size_t(kInitialCapacity));
    int32_t m_chunkLength = 0;
    uint8_t* m_output = nullptr;
    int32_t m_room = 0;
    int32_t m_written = 0;
    int32_t m_awaited = -1;  // the stage a wait ends in; -1 when none
    bool m_failed = false;
};
