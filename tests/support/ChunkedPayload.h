#pragma once
#include <cstdint>
#include <string>

// Chunked payloads as the stream-fed pictures carry them (32-bit
// little-endian words): a method, then a stored length and its bytes, or
// compressed chunks ended by a length of 0.
namespace ChunkedPayload {

std::string Word(uint32_t w);
std::string Stored(const std::string& bytes);
// method 1 packs a zlib stream, 2 to 4 raw deflate; cut into chunks of at
// most chunk bytes.
std::string Compressed(int32_t method, const std::string& bytes, size_t chunk = 1 << 16);

}  // namespace ChunkedPayload
