#pragma once
#include <cstdint>

#include "net/ChunkDecoder.h"
#include "zelcore/ZelRef.h"

class ResourceStream;
class ZelRawImage;
class ZelStream;

// What a stream-fed picture gives its load: the header it reads, where the
// payload goes, and what is done with the pixels at the end.
class StreamImageSink {
public:
    // Reads the header, whose bytes are there. The payload's destination
    // (zero-filled) and its room, or null for a header that is refused.
    virtual uint8_t* TakeHeader(ResourceStream* stream, int32_t& room) = 0;
    // The payload has been decoded into the destination.
    virtual void TakePayload() = 0;
    // The load went: drop the destination; failed: the picture too.
    virtual void DropLoad(bool failed) = 0;

protected:
    ~StreamImageSink() = default;
};

// The load of one stream-fed picture: a header of fixed size, then a
// chunked payload. While it is not ready the picture draws an outline.
class StreamImageLoad {
public:
    enum State : int32_t { kIdle = 0, kHeader = 1, kPayload = 2, kReady = 3, kFailed = 4, kCancelled = 5 };
    static constexpr int32_t kPlaceholderSide = 16;
    static constexpr uint32_t kPlaceholderColour = 0xFFFFFFFF;

    StreamImageLoad(StreamImageSink& sink, int32_t headerSize) : m_sink(sink), m_headerSize(headerSize) {}

    // The listener's answers: 1 when the picture became ready during the
    // call, -1 when it failed during the call (its stream aborted), else 0.
    int32_t Open(ResourceStream* stream);
    int32_t OnStreamEvent(int32_t code, intptr_t value);
    // Reads the whole stream form from source: 0 when ready, else -1.
    int32_t LoadSync(ZelStream* source);
    // Stops a load: cancelled unless ready. The stream is aborted, or only
    // forgotten when someone else reads it too.
    void Cancel(bool abortStream);
    // Back to idle: the stream aborted, the decoder released.
    void Clear();

    int32_t GetState() const { return m_state; }
    bool IsReady() const { return m_state == kReady; }

    // Reads n little-endian 32-bit words; false when the stream ends first.
    static bool ReadWords(ZelStream* stream, int32_t* words, int32_t n);
    // The outline from (x1, y1) to (x2, y2) in the placeholder colour.
    static void DrawOutline(ZelRawImage* target, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

private:
    int32_t ReadHeader();
    int32_t Finish();
    int32_t Fail();
    void ForgetStream(bool abort);

    StreamImageSink& m_sink;
    const int32_t m_headerSize;
    ResourceStream* m_stream = nullptr;  // not owned
    ZelRef<ChunkDecoder> m_decoder;
    int32_t m_state = kIdle;
};
