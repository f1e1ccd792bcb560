#pragma once
#include <cstdint>

// Reading UTF-16 text one code point at a time. A high surrogate followed by
// a low one is one code point; a surrogate without its partner is read as
// its own unit value, and each caller decides what to make of it
// (zelIsSurrogate tells it apart).

inline bool zelIsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool zelIsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
// A code point that is a surrogate came from a lone one.
inline bool zelIsSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// The code point at text[i] (i < n); i moves past it (one or two units).
inline char32_t zelNextCodePoint(const char16_t* text, int32_t n, int32_t& i) {
    char32_t unit = text[i++];
    if (zelIsHighSurrogate(unit) && i < n && zelIsLowSurrogate(text[i]))
        return 0x10000 + ((unit - 0xD800) << 10) + (char32_t(text[i++]) - 0xDC00);
    return unit;
}
