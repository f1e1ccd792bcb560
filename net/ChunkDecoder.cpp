/*
 * Unpacks a payload from a stream into the caller's buffer as the bytes arrive. A method word
 * comes first; method 0 is followed by one length and its stored bytes, methods 1 to 4 by chunks
 * with a length before each and a zero length at the end. Run handles one stage and names the next
 * with the bytes it needs; Step repeats this while data is at hand. Start and Step return 1 while
 * waiting and 0 when finished, whether or not decoding succeeded.
 */
#include "net/ChunkDecoder.h"

#include "net/ResourceStream.h"
#include "net/StreamListener.h"

ChunkDecoder* ChunkDecoder::Create() { return new ChunkDecoder(); }

void ChunkDecoder::Free() {
    ReleaseDecoder();
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_stream = nullptr;
    // Makes a later Step return 0 before it can use the cleared stream.
    m_awaited = -1;
}

void ChunkDecoder::Releasei() { delete this; }

void ChunkDecoder::ReleaseDecoder() { m_decoder.Reset(); }

int32_t ChunkDecoder::Start(ResourceStream* stream, void* output, int32_t room) {
    ReleaseDecoder();
    m_stream = stream;
    // The buffer is not copied, so it must stay valid until decoding ends.
    m_output = static_cast<uint8_t*>(output);
    m_room = output && room > 0 ? room : 0;
    m_written = 0;
    m_failed = false;
    m_awaited = kMethod;
    if (!m_stream) {
        Fail();
        return 0;
    }
    if (m_stream->RequestData(4, kMethod) != STREAM_DATA) return 1;
    return Step(kMethod);
}

int32_t ChunkDecoder::Step(int32_t step) {
    if (m_awaited < 0) return 0;
    // A step other than the awaited one changes nothing and leaves the decoder waiting.
    if (step != m_awaited) return 1;
    // A loop, not recursion: a payload of many chunks that is all there is
    // decoded in this call.
    for (;;) {
        Next next = Run(step);
        if (next.bytes < 0) {
            m_awaited = -1;
            return 0;
        }
        // Recorded before the request, so that when data is not yet there a later Step with this
        // stage is accepted.
        m_awaited = next.stage;
        if (m_stream->RequestData(next.bytes, next.stage) != STREAM_DATA) return 1;
        step = next.stage;
    }
}

ChunkDecoder::Next ChunkDecoder::Fail() {
    m_failed = true;
    ReleaseDecoder();
    return {-1, 0};
}

bool ChunkDecoder::ReadWord(int32_t& value) {
    uint8_t b[4];
    if (m_stream->Read(b, 4, 1) != 1) return false;
    value = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

bool ChunkDecoder::Unpack(const uint8_t* data, int32_t n) {
    // Output continues after earlier chunks: with a room of 100 and 60 written, 40 bytes are
    // offered.
    m_decoder->SetOutput(m_output + m_written, m_room - m_written);
    int32_t r = m_decoder->Decode(data, n, 3);
    if (r < 0 || r > m_room - m_written) return false;
    m_written += r;
    if (m_written < m_room) return true;
    // The room is full: any further unpacked byte does not fit.
    uint8_t probe;
    m_decoder->SetOutput(&probe, 1);
    // Output that fills the room exactly is accepted when the decoder has nothing left to give;
    // one more byte would land in probe and fail the chunk.
    return m_decoder->Decode(nullptr, 0, 3) == 0;
}

ChunkDecoder::Next ChunkDecoder::Run(int32_t stage) {
    switch (stage) {
    case kMethod: {
        int32_t method;
        if (!ReadWord(method)) return Fail();
        if (method == 0) return {4, kStoredLength};
        // The cast turns a negative method into a large number, so one test covers both ends.
        if (uint32_t(method) > 4) return {-1, 0};
        m_decoder = ZelRef<ZelDataDecoder>::Adopt(
            ZelDataDecoder::Create(method == 1 ? ZelDataDecoder::kZlib : ZelDataDecoder::kDeflate));
        return {4, kChunkLength};
    }
    case kChunkLength: {
        int32_t n;
        // Checked before the resize, so a false length cannot demand more than kMaxChunk bytes.
        if (!ReadWord(n) || n < 0 || n > kMaxChunk) return Fail();
        if (n == 0) {
            ReleaseDecoder();
            return {-1, 0};
        }
        // The buffer grows but never shrinks between chunks, so m_chunkLength, not its size, tells
        // how much is valid.
        if (size_t(n) > m_buffer.size()) m_buffer.resize(size_t(n));
        m_chunkLength = n;
        return {n, kChunkData};
    }
    case kChunkData:
        if (m_stream->Read(m_buffer.data(), 1, m_chunkLength) != m_chunkLength) return Fail();
        if (!Unpack(m_buffer.data(), m_chunkLength)) return Fail();
        return {4, kChunkLength};
    case kStoredLength: {
        int32_t n;
        // Stored bytes are read straight into the output, so their length must fit the room
        // beforehand.
        if (!ReadWord(n) || n < 0 || n > m_room) return Fail();
        if (n == 0) return {-1, 0};
        m_chunkLength = n;
        return {n, kStoredData};
    }
    case kStoredData:
        if (m_stream->Read(m_output, 1, m_chunkLength) != m_chunkLength) return Fail();
        m_written = m_chunkLength;
        return {-1, 0};
    default:
        return {-1, 0};
    }
}
