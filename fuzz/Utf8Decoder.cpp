// The UTF-8 converters over arbitrary bytes: counting and converting agree
// in both directions, nothing is read or written outside the stated sizes,
// the decoder's output is well-formed and survives a round trip, and valid
// input comes back byte for byte. The narrow text's converters likewise: any
// units go over and back unchanged, any bytes can be read, and valid UTF-8
// reads as the decoder reads it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "zelcore/ZelNarrowText.h"
#include "zelcore/ZelString.h"
#include "zelcore/ZelUtf8.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Exactly sized copies on the heap, so that a stray access shows.
std::unique_ptr<char[]> Bytes(const char* p, int32_t n) {
    std::unique_ptr<char[]> b(new char[size_t(n)]);
    if (n) std::memcpy(b.get(), p, size_t(n));
    return b;
}

std::unique_ptr<char16_t[]> Decode(const char* bytes, int32_t n, int32_t& units) {
    units = zelGetUTF82UnicodeNum(bytes, n);
    std::unique_ptr<char16_t[]> out(new char16_t[size_t(units)]);
    Check(zelUTF82Unicode(bytes, n, out.get(), units) == units);
    return out;
}

std::unique_ptr<char[]> Encode(const char16_t* units, int32_t count, int32_t& n) {
    n = zelGetUnicode2UTF8Num(units, count);
    std::unique_ptr<char[]> out(new char[size_t(n)]);
    Check(zelUnicode2UTF8(units, count, out.get(), n) == n);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    int32_t n = int32_t(size);
    std::unique_ptr<char[]> input = Bytes(reinterpret_cast<const char*>(data), n);

    int32_t units;
    std::unique_ptr<char16_t[]> decoded = Decode(input.get(), n, units);
    bool replaced = false;
    for (int32_t i = 0; i < units; ++i) {
        if (IsHigh(decoded[size_t(i)])) Check(i + 1 < units && IsLow(decoded[size_t(++i)]));
        else Check(!IsLow(decoded[size_t(i)]));
        replaced |= decoded[size_t(i)] == 0xFFFD;
    }
    int32_t again;
    std::unique_ptr<char[]> encoded = Encode(decoded.get(), units, again);
    int32_t back;
    std::unique_ptr<char16_t[]> redecoded = Decode(encoded.get(), again, back);
    Check(back == units && std::memcmp(redecoded.get(), decoded.get(), size_t(units) * 2) == 0);
    if (!replaced) Check(again == n && std::memcmp(encoded.get(), input.get(), size_t(n)) == 0);

    // The same bytes read as UTF-16 units: lone surrogates become U+FFFD.
    int32_t count = n / 2;
    std::unique_ptr<char16_t[]> wide(new char16_t[size_t(count)]);
    if (count) std::memcpy(wide.get(), data, size_t(count) * 2);
    int32_t wideBytes;
    std::unique_ptr<char[]> wideUtf8 = Encode(wide.get(), count, wideBytes);
    int32_t wideBack;
    std::unique_ptr<char16_t[]> wideDecoded = Decode(wideUtf8.get(), wideBytes, wideBack);
    Check(wideBack == count);
    for (int32_t i = 0; i < count; ++i) {
        char16_t c = wide[size_t(i)];
        if (IsHigh(c) && i + 1 < count && IsLow(wide[size_t(i + 1)])) {
            Check(wideDecoded[size_t(i)] == c && wideDecoded[size_t(i + 1)] == wide[size_t(i + 1)]);
            ++i;
        } else {
            Check(wideDecoded[size_t(i)] == (IsHigh(c) || IsLow(c) ? char16_t(0xFFFD) : c));
        }
    }

    // Narrow text: the units over and back, and the bytes read as narrow.
    const size_t narrowBytes = ZelNarrowText::NarrowLength(wide.get(), count);
    std::unique_ptr<char[]> narrow(new char[narrowBytes]);
    Check(ZelNarrowText::Narrow(wide.get(), count, narrow.get()) == narrow.get() + narrowBytes);
    Check(ZelNarrowText::WideLength(narrow.get(), int32_t(narrowBytes)) == count);
    std::unique_ptr<char16_t[]> wideAgain(new char16_t[size_t(count)]);
    Check(ZelNarrowText::Widen(narrow.get(), int32_t(narrowBytes), wideAgain.get()) == wideAgain.get() + count);
    Check(count == 0 || std::memcmp(wideAgain.get(), wide.get(), size_t(count) * 2) == 0);
    const int32_t read = ZelNarrowText::WideLength(input.get(), n);
    std::unique_ptr<char16_t[]> readUnits(new char16_t[size_t(read)]);
    Check(ZelNarrowText::Widen(input.get(), n, readUnits.get()) == readUnits.get() + read);
    if (!replaced) Check(read == units && std::memcmp(readUnits.get(), decoded.get(), size_t(units) * 2) == 0);

    // The string's own conversions, with their terminators.
    ZelString s;
    s.FromUtf8(input.get(), n);
    Check(s.GetLength() == units && *s.GetAt(units) == 0);
    int32_t length = s.GetUtf8Length();
    Check(length == again);
    std::unique_ptr<char[]> text(new char[size_t(length) + 1]);
    Check(s.ToUtf8(text.get(), length + 1, true) == length + 1 && text[size_t(length)] == 0);
    return 0;
}
