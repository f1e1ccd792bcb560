/*
 * Converts between the program's strings, UTF-8 and hex text, so that tests can write and print
 * values plainly.
 */
#include "support/TestSupport.h"

#include <vector>

std::string ToUtf8(const ZelString& s) { return s.ToUtf8String(); }
// The length is passed along, so the view needs no terminator.
std::string ToUtf8(std::u16string_view s) { return ZelString(s.data(), int32_t(s.size())).ToUtf8String(); }
std::string ToUtf8(const char16_t* s) { return ToUtf8(ZelString(s)); }

ZelString Z(const std::string& utf8) { return ZelString::FromUtf8String(utf8); }

std::ostream& operator<<(std::ostream& os, const ZelString& s) { return os << '"' << ToUtf8(s) << '"'; }

std::vector<uint8_t> Hex(const std::string& text) {
    std::vector<uint8_t> out;
    std::string digits;
    for (char c : text)
        if (c != ' ') digits += c;
    // Blanks are gone by now, so "0300" and "03 00" both give 3 and 0. An odd last digit is
    // dropped.
    for (size_t i = 0; i + 1 < digits.size(); i += 2) out.push_back(uint8_t(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

std::string HexOf(const uint8_t* bytes, size_t n) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        if (i) out += ' ';
        // High half first: 0x61 gives '6', then '1'.
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

std::string Repeat(const std::string& s, int64_t n) {
    std::string out;
    out.reserve(s.size() * size_t(n));
    for (int64_t i = 0; i < n; ++i) out += s;
    return out;
}
