/*
 * Converts between UTF-16 units and UTF-8 bytes in both directions. Each direction has a length
 * pass and a writing pass that walk the text alike, so a buffer sized by the first fits the second
 * exactly. Both passes take runs of ASCII in blocks of 16 and step through the rest one code point
 * at a time, trying for a block again after each. The writers add no terminator and return the
 * position after their last output.
 */
#include "zelcore/ZelNarrowText.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "zelcore/ZelString.h"
#include "zelcore/ZelUtf16.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Units from text[i] on, a multiple of 16, before the first 16 that hold one
// above 0x7F.
int32_t AsciiUnits(const char16_t* text, int32_t n, int32_t i) {
    const int32_t start = i;
#if defined(__SSE2__)
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
    for (; i + 16 <= n; i += 16) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + 8));
        // The two halves are merged before the test, so one unit above 0x7F in either leaves a
        // non-zero lane and the mask falls short of 0xFFFF.
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(_mm_or_si128(a, b), high), _mm_setzero_si128())) != 0xFFFF)
            break;
    }
#else
    for (; i + 16 <= n; i += 16) {
        char16_t any = 0;
        for (int32_t k = 0; k < 16; ++k) any = char16_t(any | text[i + k]);
        if (any >= 0x80) break;
    }
#endif
    return i - start;
}

// Bytes from text[i] on, a multiple of 16, before the first 16 that hold one
// above 0x7F.
int32_t AsciiBytes(const char* text, int32_t n, int32_t i) {
    const int32_t start = i;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16)
        if (_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i)))) break;
#else
    for (; i + 16 <= n; i += 16) {
        unsigned char any = 0;
        for (int32_t k = 0; k < 16; ++k) any = static_cast<unsigned char>(any | text[i + k]);
        if (any >= 0x80) break;
    }
#endif
    return i - start;
}

// The limits are the largest values that 7, 11 and 16 payload bits can hold, plus one.
int32_t NarrowSize(char32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

}  // namespace

size_t ZelNarrowText::NarrowLength(const char16_t* text, int32_t n) {
    size_t bytes = 0;
    for (int32_t i = 0; i < n;) {
        // For 20 ASCII units this returns 16; the last 4 are too few for a block and are counted
        // singly below.
        const int32_t ascii = AsciiUnits(text, n, i);
        bytes += size_t(ascii);
        i += ascii;
        if (i < n) bytes += size_t(NarrowSize(zelNextCodePoint(text, n, i)));
    }
    return bytes;
}

char* ZelNarrowText::Narrow(const char16_t* text, int32_t n, char* out) {
    auto* o = reinterpret_cast<unsigned char*>(out);
    for (int32_t i = 0; i < n;) {
        const int32_t ascii = AsciiUnits(text, n, i);
#if defined(__SSE2__)
        for (int32_t k = 0; k < ascii; k += 16) {
            __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + k));
            __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + k + 8));
            // Packing saturates to 0 to 255, which changes nothing here because AsciiUnits
            // admitted only units up to 0x7F.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + k), _mm_packus_epi16(a, b));
        }
#else
        for (int32_t k = 0; k < ascii; ++k) o[k] = static_cast<unsigned char>(text[i + k]);
#endif
        o += ascii;
        i += ascii;
        if (i == n) break;
        const char32_t cp = zelNextCodePoint(text, n, i);
        switch (NarrowSize(cp)) {
            case 1: *o++ = static_cast<unsigned char>(cp); break;
            case 2:
                *o++ = static_cast<unsigned char>(0xC0 | (cp >> 6));
                *o++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
                break;
            // U+20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
            case 3:
                *o++ = static_cast<unsigned char>(0xE0 | (cp >> 12));
                *o++ = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
                *o++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
                break;
            default:
                *o++ = static_cast<unsigned char>(0xF0 | (cp >> 18));
                *o++ = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
                *o++ = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
                *o++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        }
    }
    return reinterpret_cast<char*>(o);
}

std::string ZelNarrowText::Narrow(const char16_t* text, int32_t n) {
    // Sized exactly beforehand, because the pointer form checks no bounds.
    std::string out(NarrowLength(text, n), '\0');
    Narrow(text, n, out.data());
    return out;
}

std::string ZelNarrowText::Narrow(const ZelString& text) { return Narrow(text.GetBuffer(), text.GetLength()); }

// Decodes the sequence at text[i], where i must be below n, and moves i past it. Malformed input
// yields the replacement character and moves i by one byte only, so E2 41 42 gives a replacement
// and then still "A" and "B".
char32_t ZelNarrowText::NextWide(const char* text, int32_t n, int32_t& i) {
    const auto* b = reinterpret_cast<const unsigned char*>(text);
    const unsigned lead = b[i];
    const int32_t more = lead >= 0xF0 && lead <= 0xF4 ? 3 : lead >= 0xE0 ? (lead < 0xF0 ? 2 : 0) : lead >= 0xC0 ? 1 : 0;
    // Covers stray continuation bytes, leads above F4 and sequences cut off by the end of the
    // text; it also keeps the reads below inside n.
    if (more == 0 || i + more >= n) {
        ++i;
        return kReplacement;
    }
    // Keeps the lead's payload bits: 5, 4 or 3 of them for one, two or three following bytes.
    char32_t cp = lead & (0x3Fu >> more);
    for (int32_t k = 1; k <= more; ++k) {
        if (!IsContinuation(b[i + k])) {
            ++i;
            return kReplacement;
        }
        cp = cp << 6 | (b[i + k] & 0x3F);
    }
    // Four bytes stand for a pair of units, and nothing beyond them.
    if (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)) {
        // F4 90 80 80, for example, decodes to 0x110000, which no surrogate pair can express.
        ++i;
        return kReplacement;
    }
    i += more + 1;
    return cp;
}

int32_t ZelNarrowText::WideLength(const char* text, int32_t n) {
    int32_t units = 0;
    for (int32_t i = 0; i < n;) {
        const int32_t ascii = AsciiBytes(text, n, i);
        units += ascii;
        i += ascii;
        // Code points from 0x10000 up need a surrogate pair, matching the two units Widen writes
        // for them.
        if (i < n) units += NextCodePoint(text, n, i) >= 0x10000 ? 2 : 1;
    }
    return units;
}

char16_t* ZelNarrowText::Widen(const char* text, int32_t n, char16_t* out) {
    for (int32_t i = 0; i < n;) {
        const int32_t ascii = AsciiBytes(text, n, i);
#if defined(__SSE2__)
        for (int32_t k = 0; k < ascii; k += 16) {
            __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + k));
            // Interleaving with zero bytes widens each byte to a unit; the low half fills the
            // first 8 units and the high half the next 8.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k + 8), _mm_unpackhi_epi8(bytes, _mm_setzero_si128()));
        }
#else
        for (int32_t k = 0; k < ascii; ++k) out[k] = char16_t(static_cast<unsigned char>(text[i + k]));
#endif
        out += ascii;
        i += ascii;
        if (i == n) break;
        const char32_t cp = NextCodePoint(text, n, i);
        // U+1F600 leaves 0xF600 after the subtraction: its upper 10 bits give D83D, its lower 10
        // bits DE00.
        if (cp >= 0x10000) {
            *out++ = char16_t(0xD800 + ((cp - 0x10000) >> 10));
            *out++ = char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            *out++ = char16_t(cp);
        }
    }
    return out;
}
