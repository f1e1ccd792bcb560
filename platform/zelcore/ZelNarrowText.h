#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class ZelString;

// Text in 8-bit units: UTF-8, except that a surrogate without its partner
// keeps its unit, as the three bytes UTF-8 would give that value. Any UTF-16
// text goes over and back unchanged, and ASCII, which pages mostly are, takes
// a byte a character instead of two. Bytes that start no sequence read as
// U+FFFD, a byte each, so that any bytes can be read.
class ZelNarrowText {
public:
    // Bytes for the n units at text.
    static size_t NarrowLength(const char16_t* text, int32_t n);
    // Writes the n units at text as NarrowLength bytes at out; returns the
    // end of what it wrote.
    static char* Narrow(const char16_t* text, int32_t n, char* out);
    static std::string Narrow(const char16_t* text, int32_t n);
    static std::string Narrow(const ZelString& text);

    // Units for the n bytes at text.
    static int32_t WideLength(const char* text, int32_t n);
    // Writes the n bytes at text as WideLength units at out; returns the end
    // of what it wrote.
    static char16_t* Widen(const char* text, int32_t n, char16_t* out);

    // The code point at text[i] (i < n); i moves past its bytes. A lone
    // surrogate reads as its unit, as the wide text's reading gives it.
    static char32_t NextCodePoint(const char* text, int32_t n, int32_t& i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            return lead;
        }
        return NextWide(text, n, i);
    }

private:
    static char32_t NextWide(const char* text, int32_t n, int32_t& i);
};
