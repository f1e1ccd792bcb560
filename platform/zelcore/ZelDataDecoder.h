#pragma once
#include <cstdint>
#include <vector>

#include "zelcore/ZelObject.h"

class ZelStream;
struct z_stream_s;

// An incremental inflater: compressed data is fed in pieces and its unpacked
// bytes go to an output area of bounded size.
class ZelDataDecoder : public ZelObject {
public:
    enum Kind : int32_t {
        kZlib = 1,     // zlib stream (RFC 1950)
        kDeflate = 2,  // raw deflate (RFC 1951)
    };

    // Null for an unknown kind.
    static ZelDataDecoder* Create(int32_t kind);

    void Free() override;
    void Releasei() override;
    ~ZelDataDecoder() override;

    // Where the next unpacked bytes go, and how many may go there.
    void SetOutput(void* output, int32_t capacity);
    // Feeds n bytes; returns the bytes written at the output, which then
    // moves on by as many. Input that does not fit is kept and goes out at
    // the next call (after a new SetOutput). After the end of the compressed
    // stream further input is ignored. Damaged data gives -1, now and for
    // every later call. mode is 3, decode all that input and room allow; no
    // other value is used.
    int32_t Decode(const void* data, int32_t n, int32_t mode);

    // Reads one chunked payload from stream, 32-bit little-endian words: a
    // method (0 stored, 1 a zlib stream, 2 to 4 raw deflate, anything else
    // ends at once), then for method 0 a length and that many bytes,
    // otherwise chunks of a length and its bytes, ended by a length of 0.
    // Unpacks at most size bytes into output and reads the payload to its
    // end. Returns the bytes written, or -1 when the stream ends inside the
    // payload, a length is negative or the compressed data is damaged.
    static int32_t DecodeDataFromStream(ZelStream* stream, void* output, int32_t size);

private:
    explicit ZelDataDecoder(int32_t kind);

    z_stream_s* m_zs;
    bool m_failed = false;
    bool m_finished = false;  // the compressed stream has ended
    unsigned char* m_out = nullptr;
    int32_t m_room = 0;
    std::vector<unsigned char> m_pending;  // input not yet taken by inflate
};
