#pragma once
#include <cstdint>
#include <vector>

class ZelStrings;

// What a response body is and how it becomes page bytes.
class ResponseBody {
public:
    // Content flags; a "wmlc" type is also WML.
    static constexpr int32_t kCompressed = 1;
    static constexpr int32_t kWml = 2;
    static constexpr int32_t kWmlc = 4;
    // The largest body, packed or unpacked, that is made a page: the length
    // comes from the server.
    static constexpr int32_t kMaxLength = 32 << 20;

    // The flags of the first header line longer than 14 units that begins,
    // in any case, with "content-type: "; that line alone decides.
    static int32_t ContentFlags(const ZelStrings& headers);
    // A compressed body is its unpacked length (32-bit little-endian), then
    // a zlib stream. False for a body that is too short, announces too much
    // or does not unpack.
    static bool Unpack(const uint8_t* body, int32_t n, std::vector<uint8_t>& out);
};
