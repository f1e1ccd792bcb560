/*
 * Unpacks zlib or raw deflate data piece by piece into a caller's buffer. A decoder gets its
 * format from Create and its room from SetOutput; Decode may then be called repeatedly, and input
 * it could not use yet waits in m_pending. DecodeDataFromStream drives this for a stored payload:
 * a method word, then either a length and plain bytes, or chunks that end with a zero length.
 */
#include "zelcore/ZelDataDecoder.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "zelcore/ZelStream.h"

namespace {

bool ReadWord(ZelStream* stream, int32_t& value) {
    unsigned char b[4];
    if (stream->Read(b, 4, 1) != 1) return false;
    value = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

// Reads n bytes in blocks and hands each to sink; false when the stream ends
// first or sink refuses.
template <typename Sink>
bool ReadBlocks(ZelStream* stream, int32_t n, Sink sink) {
    unsigned char block[4096];
    while (n > 0) {
        int32_t want = std::min<int32_t>(n, int32_t(sizeof block));
        if (stream->Read(block, 1, want) != want || !sink(block, want)) return false;
        n -= want;
    }
    return true;
}

}  // namespace

ZelDataDecoder* ZelDataDecoder::Create(int32_t kind) {
    if (kind != kZlib && kind != kDeflate) return nullptr;
    return new ZelDataDecoder(kind);
}

// zlib takes negative window bits as raw deflate without header or checksum. The value-initialised
// z_stream has null allocators, which selects zlib's own.
ZelDataDecoder::ZelDataDecoder(int32_t kind) : m_zs(new z_stream()) {
    if (inflateInit2(m_zs, kind == kZlib ? MAX_WBITS : -MAX_WBITS) != Z_OK) std::abort();
}

void ZelDataDecoder::Free() {
    m_pending.clear();
    m_pending.shrink_to_fit();
}

void ZelDataDecoder::Releasei() { delete this; }

ZelDataDecoder::~ZelDataDecoder() {
    inflateEnd(m_zs);
    delete m_zs;
}

void ZelDataDecoder::SetOutput(void* output, int32_t capacity) {
    m_out = static_cast<unsigned char*>(output);
    // Without room Decode writes nothing and holds the input back.
    m_room = output && capacity > 0 ? capacity : 0;
}

int32_t ZelDataDecoder::Decode(const void* data, int32_t n, int32_t /*mode*/) {
    if (m_failed) return -1;
    if (m_finished) return 0;
    const unsigned char* in = static_cast<const unsigned char*>(data);
    if (!in || n < 0) n = 0;
    // Input left over from the last call must come before the new bytes, as inflate needs one
    // unbroken run.
    if (!m_pending.empty()) {
        m_pending.insert(m_pending.end(), in, in + n);
        in = m_pending.data();
        n = int32_t(m_pending.size());
    }
    m_zs->next_in = const_cast<Bytef*>(in);
    m_zs->avail_in = uInt(n);
    m_zs->next_out = m_out;
    m_zs->avail_out = uInt(m_room);
    // inflate may still hold output from earlier input, so it runs while
    // there is room, until it can make no progress.
    while (m_zs->avail_out > 0) {
        // Z_BUF_ERROR only says that no progress was possible, for want of input or room; a later
        // call can go on.
        int r = inflate(m_zs, Z_NO_FLUSH);
        if (r == Z_OK) continue;
        if (r == Z_STREAM_END) m_finished = true;
        else if (r != Z_BUF_ERROR) m_failed = true;
        break;
    }
    int32_t written = m_room - int32_t(m_zs->avail_out);
    m_out += written;
    m_room -= written;
    // After the end or a failure the remaining input is dropped, as later calls return before
    // using it.
    size_t left = m_finished || m_failed ? 0 : m_zs->avail_in;
    const unsigned char* rest = in + (n - int32_t(m_zs->avail_in));
    // When the input is m_pending itself, the used front is erased in place, since assign must not
    // read from its own vector: with 13 bytes and 4 unused, the first 9 go.
    if (in == m_pending.data()) m_pending.erase(m_pending.begin(), m_pending.end() - ptrdiff_t(left));
    else m_pending.assign(rest, rest + left);
    return m_failed ? -1 : written;
}

int32_t ZelDataDecoder::DecodeDataFromStream(ZelStream* stream, void* output, int32_t size) {
    if (!stream || size < 0 || (!output && size > 0)) return -1;
    int32_t method;
    if (!ReadWord(stream, method)) return -1;
    unsigned char* out = static_cast<unsigned char*>(output);
    if (method == 0) {
        int32_t length;
        if (!ReadWord(stream, length) || length < 0) return -1;
        int32_t copied = 0;
        // The whole length is read even past the room, which leaves the stream behind the payload:
        // length 1500 and size 1024 copy 1024 bytes and return that.
        bool whole = ReadBlocks(stream, length, [&](const unsigned char* block, int32_t n) {
            int32_t take = std::min(n, size - copied);
            if (take > 0) std::memcpy(out + copied, block, size_t(take));
            copied += take;
            return true;
        });
        return whole ? copied : -1;
    }
    // Compared as unsigned, so a negative method also ends here.
    if (uint32_t(method) > 4) return 0;
    ZelDataDecoder* decoder = Create(method == 1 ? kZlib : kDeflate);
    decoder->SetOutput(output, size);
    int32_t total = 0;
    bool ok = true;
    for (;;) {
        int32_t chunk = 0;
        if (!ReadWord(stream, chunk) || chunk < 0) ok = false;
        if (!ok || chunk == 0) break;
        ok = ReadBlocks(stream, chunk, [&](const unsigned char* block, int32_t n) {
            int32_t r = decoder->Decode(block, n, 3);
            // A -1 added here is not returned, because ok turns false with it.
            total += r;
            return r >= 0;
        });
        if (!ok) break;
    }
    decoder->Release();
    return ok ? total : -1;
}
