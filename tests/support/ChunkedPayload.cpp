/*
 * Builds test payloads from bytes in memory: Word writes the little-endian tags and lengths, and
 * Stored and Compressed join them with the data.
 */
#include "support/ChunkedPayload.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>

namespace ChunkedPayload {

std::string Word(uint32_t w) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += char(w >> (8 * i));
    return s;
}

std::string Stored(const std::string& bytes) { return Word(0) + Word(uint32_t(bytes.size())) + bytes; }

std::string Compressed(int32_t method, const std::string& bytes, size_t chunk) {
    z_stream zs{};
    if (deflateInit2(&zs, 9, Z_DEFLATED, method == 1 ? 15 : -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) std::abort();
    // deflateBound gives the worst-case packed size, so a single deflate call can finish; the
    // string is then cut to total_out.
    std::string packed(deflateBound(&zs, uLong(bytes.size())), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    zs.avail_in = uInt(bytes.size());
    zs.next_out = reinterpret_cast<Bytef*>(packed.data());
    zs.avail_out = uInt(packed.size());
    if (deflate(&zs, Z_FINISH) != Z_STREAM_END) std::abort();
    packed.resize(zs.total_out);
    deflateEnd(&zs);
    std::string s = Word(uint32_t(method));
    // Ten packed bytes with chunk 4 become pieces of 4, 4 and 2. chunk must be above 0 for the
    // loop to advance.
    for (size_t at = 0; at < packed.size(); at += chunk) {
        size_t n = std::min(chunk, packed.size() - at);
        s += Word(uint32_t(n)) + packed.substr(at, n);
    }
    return s + Word(0);
}

}  // namespace ChunkedPayload
