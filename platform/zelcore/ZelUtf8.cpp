#include "zelcore/ZelUtf8.h"

#include <cstring>

#include "zelcore/ZelUtf16.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one character at bytes[i] (i < n). Returns the code point and sets
// len to the bytes it took (at least 1). Follows the "maximal subpart" rule:
// a broken sequence gives one U+FFFD for the bytes that were valid so far.
char32_t DecodeOne(const unsigned char* b, int32_t n, int32_t i, int32_t& len) {
    unsigned c = b[i];
    len = 1;
    if (c < 0x80) return c;
    int need;
    char32_t cp;
    unsigned lo = 0x80, hi = 0xBF;  // range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        need = 1;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 2;
        cp = c & 0x0F;
        if (c == 0xE0) lo = 0xA0;       // overlong
        else if (c == 0xED) hi = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 3;
        cp = c & 0x07;
        if (c == 0xF0) lo = 0x90;       // overlong
        else if (c == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
        return kReplacement;
    }
    for (int k = 1; k <= need; ++k) {
        if (i + k >= n) return kReplacement;
        unsigned d = b[i + k];
        unsigned l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xBF;
        if (d < l || d > h) return kReplacement;
        cp = (cp << 6) | (d & 0x3F);
        len = k + 1;
    }
    return cp;
}

// The code point at units[i] (i < count), a lone surrogate as U+FFFD; i
// moves past it.
char32_t CodePointAt(const char16_t* u, int32_t count, int32_t& i) {
    char32_t cp = zelNextCodePoint(u, count, i);
    return zelIsSurrogate(cp) ? kReplacement : cp;
}

// Bytes from b[i] on, a multiple of 8, before the first 8 that hold a byte
// above 0x7F: pages are mostly ASCII, whose bytes are their own units.
int32_t AsciiRun(const unsigned char* b, int32_t n, int32_t i) {
    int32_t start = i;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, b + i, 8);
        if (word & 0x8080808080808080u) break;
    }
    return i - start;
}

int32_t Utf8Size(char32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

}  // namespace

int32_t zelGetUnicode2UTF8Num(const char16_t* units, int32_t count) {
    int32_t bytes = 0;
    for (int32_t i = 0; i < count;) bytes += Utf8Size(CodePointAt(units, count, i));
    return bytes;
}

int32_t zelUnicode2UTF8(const char16_t* units, int32_t count, char* out, int32_t capacity) {
    int32_t w = 0;
    for (int32_t i = 0; i < count;) {
        char32_t cp = CodePointAt(units, count, i);
        int32_t size = Utf8Size(cp);
        if (w + size > capacity) break;
        unsigned char* o = reinterpret_cast<unsigned char*>(out) + w;
        switch (size) {
            case 1: o[0] = (unsigned char)cp; break;
            case 2:
                o[0] = (unsigned char)(0xC0 | (cp >> 6));
                o[1] = (unsigned char)(0x80 | (cp & 0x3F));
                break;
            case 3:
                o[0] = (unsigned char)(0xE0 | (cp >> 12));
                o[1] = (unsigned char)(0x80 | ((cp >> 6) & 0x3F));
                o[2] = (unsigned char)(0x80 | (cp & 0x3F));
                break;
            default:
                o[0] = (unsigned char)(0xF0 | (cp >> 18));
                o[1] = (unsigned char)(0x80 | ((cp >> 12) & 0x3F));
                o[2] = (unsigned char)(0x80 | ((cp >> 6) & 0x3F));
                o[3] = (unsigned char)(0x80 | (cp & 0x3F));
        }
        w += size;
    }
    return w;
}

int32_t zelGetUTF82UnicodeNum(const char* bytes, int32_t n) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes);
    int32_t units = 0;
    for (int32_t i = 0, len; i < n; i += len) {
        int32_t ascii = AsciiRun(b, n, i);
        units += ascii;
        i += ascii;
        if (i == n) break;
        units += DecodeOne(b, n, i, len) >= 0x10000 ? 2 : 1;
    }
    return units;
}

int32_t zelUTF82Unicode(const char* bytes, int32_t n, char16_t* out, int32_t capacity) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes);
    int32_t w = 0;
    for (int32_t i = 0, len; i < n; i += len) {
        int32_t ascii = AsciiRun(b, n, i);
        if (ascii > capacity - w) ascii = (capacity - w) & ~7;
        for (int32_t k = 0; k < ascii; ++k) out[w + k] = char16_t(b[i + k]);
        w += ascii;
        i += ascii;
        if (i == n) break;
        char32_t cp = DecodeOne(b, n, i, len);
        if (cp >= 0x10000) {
            if (w + 2 > capacity) break;
            cp -= 0x10000;
            out[w++] = char16_t(0xD800 + (cp >> 10));
            out[w++] = char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            if (w + 1 > capacity) break;
            out[w++] = char16_t(cp);
        }
    }
    return w;
}
