#pragma once
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "zelcore/ZelString.h"

// Printing and conversions that make test failures readable.
std::string ToUtf8(const ZelString& s);
std::string ToUtf8(std::u16string_view s);
std::string ToUtf8(const char16_t* s);
ZelString Z(const std::string& utf8);
std::ostream& operator<<(std::ostream& os, const ZelString& s);

// Bytes from a hex text such as "03 00 61 00" (blanks are ignored).
std::vector<uint8_t> Hex(const std::string& text);
// The bytes as "03 00 61 00", for comparing wire records in failures.
std::string HexOf(const uint8_t* bytes, size_t n);
inline std::string HexOf(const std::vector<uint8_t>& bytes) { return HexOf(bytes.data(), bytes.size()); }
// s written n times over, for the huge pages of the robustness tests and
// their benchmark.
std::string Repeat(const std::string& s, int64_t n);
