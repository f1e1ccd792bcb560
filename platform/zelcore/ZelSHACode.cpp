/*
 * Turns a text into a 32-bit number by running SHA-1 over its units, low byte first. Add collects
 * bytes into 64-byte blocks and Compress folds each full block into the five state words.
 * Finishing adds padding to that same state, so one Sha1 object serves for one digest.
 */
#include "zelcore/ZelSHACode.h"

#include <cstddef>

namespace {
// SHA-1 (FIPS 180-4) over a byte stream fed in pieces. The digest is small
// enough to keep here, so the core library needs no crypto library loaded at
// start-up for it.
class Sha1 {
public:
    void Add(const unsigned char* bytes, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            m_block[m_used++] = bytes[i];
            if (m_used == 64) Compress();
        }
        m_bits += uint64_t(n) * 8;
    }
    // The first word of the digest.
    uint32_t FinishFirstWord() {
        // Taken before the padding, because Add counts the padding bytes in m_bits too.
        const uint64_t bits = m_bits;
        const unsigned char one = 0x80, zero = 0;
        // The zeros run on to byte 56, leaving room for the length. If fewer than 8 bytes remain
        // after the 0x80, they fill this block, Compress empties it and they continue in the next.
        Add(&one, 1);
        while (m_used != 56) Add(&zero, 1);
        unsigned char length[8];
        for (int i = 0; i < 8; ++i) length[i] = (unsigned char)(bits >> (56 - 8 * i));
        // These 8 bytes complete the block, so the last Compress runs here.
        Add(length, 8);
        return m_h[0];
    }

private:
    static uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
    void Compress() {
        uint32_t w[80];
        for (int i = 0; i < 16; ++i)
            w[i] = uint32_t(m_block[4 * i]) << 24 | uint32_t(m_block[4 * i + 1]) << 16 |
                   uint32_t(m_block[4 * i + 2]) << 8 | uint32_t(m_block[4 * i + 3]);
        for (int i = 16; i < 80; ++i) w[i] = Rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        uint32_t a = m_h[0], b = m_h[1], c = m_h[2], d = m_h[3], e = m_h[4];
        for (int i = 0; i < 80; ++i) {
            uint32_t f, k;
            if (i < 20) f = (b & c) | (~b & d), k = 0x5A827999;
            else if (i < 40) f = b ^ c ^ d, k = 0x6ED9EBA1;
            else if (i < 60) f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
            else f = b ^ c ^ d, k = 0xCA62C1D6;
            uint32_t t = Rotl(a, 5) + f + e + k + w[i];
            // Assigned from e backwards, so each word takes its neighbour's old value.
            e = d, d = c, c = Rotl(b, 30), b = a, a = t;
        }
        m_h[0] += a, m_h[1] += b, m_h[2] += c, m_h[3] += d, m_h[4] += e;
        m_used = 0;
    }

    uint32_t m_h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    unsigned char m_block[64] = {};
    size_t m_used = 0;
    uint64_t m_bits = 0;
};
}  // namespace

uint32_t ZelSHACode::SHA(const char16_t* units, int32_t count) {
    // A null text or negative count hashes as the empty text.
    if (!units || count < 0) count = 0;
    Sha1 sha;
    for (int32_t i = 0; i < count; ++i) {
        const unsigned char pair[2] = {(unsigned char)(units[i] & 0xFF), (unsigned char)(units[i] >> 8)};
        sha.Add(pair, 2);
    }
    return sha.FinishFirstWord();
}
