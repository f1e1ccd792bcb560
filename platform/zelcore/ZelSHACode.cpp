#include "zelcore/ZelSHACode.h"

#include <openssl/evp.h>

#include <cstdlib>
#include <vector>

uint32_t ZelSHACode::SHA(const char16_t* units, int32_t count) {
    if (!units || count < 0) count = 0;
    std::vector<unsigned char> bytes(size_t(count) * 2);
    for (int32_t i = 0; i < count; ++i) {
        bytes[size_t(i) * 2] = (unsigned char)(units[i] & 0xFF);
        bytes[size_t(i) * 2 + 1] = (unsigned char)(units[i] >> 8);
    }
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int mdLen = 0;
    // A crypto library that cannot hash is broken; never hand out a made-up
    // digest.
    if (!EVP_Digest(bytes.data(), bytes.size(), md, &mdLen, EVP_sha1(), nullptr) || mdLen < 4) std::abort();
    return uint32_t(md[0]) << 24 | uint32_t(md[1]) << 16 | uint32_t(md[2]) << 8 | uint32_t(md[3]);
}
