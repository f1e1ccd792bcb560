#pragma once
#include <cstdint>
#include <string>

#include "zelcore/ZelFArray.h"

class ZelStream;

// The core library's UTF-16 string on ZelFArray. The count includes the
// terminating 0 unit; the empty string has count 0 and no storage, while a
// string cut to nothing (Left(0), Mid past the end) has count 1.
//
// Paths inside the program use "\" as separator (the file layer maps it at
// the operating-system boundary); the path helpers accept "/" as well.
class ZelString : public ZelFArray {
public:
    // n for Mid that means "the rest of the string".
    static constexpr int32_t kRest = 0x40000000;

    ZelString() = default;
    ZelString(const char16_t* text);  // NOLINT: texts convert implicitly, as in the platform
    ZelString(const char16_t* text, int32_t n);
    ZelString(const ZelString& other);
    ZelString(ZelString&& other) noexcept : ZelFArray() { TakeStorage(other); }
    // Decimal text of value, zero-padded to at least minDigits digits; a
    // negative value keeps its "-" in front of the digits.
    ZelString(int32_t value, int32_t minDigits);
    ~ZelString() = default;

    ZelString& operator=(const ZelString& other);
    ZelString& operator=(ZelString&& other) noexcept {
        if (this != &other) TakeStorage(other);
        return *this;
    }
    ZelString& operator=(const char16_t* text);

    // Never null: an empty string gives a static empty text.
    const char16_t* GetBuffer() const { return m_count > 0 ? static_cast<const char16_t*>(m_data) : kEmptyText; }
    int32_t GetLength() const { return m_count > 0 ? m_count - 1 : 0; }
    bool IsEmpty() const { return GetLength() == 0; }
    // Address of unit i; an index outside the string gives a 0 unit.
    const char16_t* GetAt(int32_t i) const;
    // Writable units (null when the string has no storage).
    char16_t* GetData() { return static_cast<char16_t*>(m_data); }

    ZelString& operator+=(const char16_t* text);
    ZelString& operator+=(const ZelString& other);
    ZelString& operator+=(char16_t unit);
    ZelString operator+(const char16_t* text) const;
    ZelString operator+(const ZelString& other) const;

    // Path join: exactly one "\" between folder and name; a leading
    // separator of the name is dropped, so the name never becomes absolute.
    ZelString& operator*=(const char16_t* name);
    ZelString& operator*=(const ZelString& name) { return *this *= name.GetBuffer(); }
    ZelString operator*(const char16_t* name) const;
    ZelString operator*(const ZelString& name) const { return *this * name.GetBuffer(); }

    bool operator==(const char16_t* text) const;
    bool operator==(const ZelString& other) const { return *this == other.GetBuffer(); }
    bool operator!=(const char16_t* text) const { return !(*this == text); }
    bool operator!=(const ZelString& other) const { return !(*this == other); }

    // Index of the first occurrence at or after from, -1 when there is none
    // or the pattern is empty.
    int32_t Find(const char16_t* text, int32_t from = 0) const;
    int32_t Find(const ZelString& text, int32_t from = 0) const { return Find(text.GetBuffer(), from); }
    // Index of the last occurrence, -1 when there is none or the pattern is
    // empty.
    int32_t ReverseFind(const char16_t* text) const;

    ZelString Left(int32_t n) const;
    ZelString Right(int32_t n) const;
    // The units from start to start + n, both taken as unsigned 32-bit
    // numbers and cut to the length. So a negative start gives an empty
    // result; a negative n gives the rest of the string when start + n is
    // below 0 (it wraps) and an empty result otherwise.
    ZelString Mid(int32_t start, int32_t n) const;
    // n units of text and a terminator (count n + 1).
    void AssignN(int32_t n, const char16_t* text);
    ZelString ToLower() const;

    // Copies the units (and, with the terminator, one 0 unit) to buffer.
    void CopyTo(char16_t* buffer, bool withTerminator) const;
    // Bytes of the UTF-8 form (without terminator).
    int32_t GetUtf8Length() const;
    // Writes the UTF-8 form (and a 0 byte with the terminator) into at most
    // capacity bytes; returns the bytes written.
    int32_t ToUtf8(char* buffer, int32_t capacity, bool withTerminator) const;
    void FromUtf8(const char* bytes, int32_t n);
    // The same conversions with a std::string, for the host's and the tools'
    // side; an empty text gives the empty string (count 0).
    std::string ToUtf8String() const;
    static ZelString FromUtf8String(const std::string& utf8);
    // The n bytes of narrow text (ZelNarrowText) at text, as units.
    static ZelString FromNarrow(const char* text, int32_t n);

    void Clear();
    // Adds n units to the count (not to the capacity).
    void Reserve(int32_t n);

    // Path helpers; "/" and "\" both separate.
    ZelString GetFirstFolder() const;   // text before the first separator, empty without one
    ZelString GetFilePath() const;      // up to and including the last separator
    ZelString GetFileName() const;      // after the last separator
    ZelString GetFileNameNoExt() const;  // the file name without its last ".ext"
    // The extension of the last component without the dot, read before any
    // "?" or "#"; empty when there is no dot.
    ZelString GetFileExt() const;

    // printf-like: %d %u %x %c %s (a UTF-16 text) %%, with width and zero
    // padding.
    static ZelString Format(const char16_t* format, ...);
    static ZelString Chr(char16_t code);

    // Writes the length L as a 32-bit integer, then L + 1 units ending in 0.
    int32_t ToFile(ZelStream* stream) const;

private:
    static constexpr char16_t kEmptyText[1] = {0};

    bool InStorage(const char16_t* text) const;
    // This string followed by n units of text, in storage of its size.
    ZelString Joined(const char16_t* text, int32_t n) const;
    void Append(const char16_t* text, int32_t n);
};
