#pragma once
#include <cstdint>

// UTF-8 <-> UTF-16 conversion. One decoder and one encoder serve both the
// counting and the converting functions, so counts always match what is
// written. A surrogate pair becomes one 4-byte sequence and back; a lone
// surrogate, an invalid or overlong byte sequence and a truncated tail become
// U+FFFD. Input is read only within its stated length, output is written only
// within its stated capacity (whole characters only).

// Bytes that zelUnicode2UTF8 writes for count units.
int32_t zelGetUnicode2UTF8Num(const char16_t* units, int32_t count);
// Converts count units; returns the bytes written (at most capacity).
int32_t zelUnicode2UTF8(const char16_t* units, int32_t count, char* out, int32_t capacity);
// Units that zelUTF82Unicode writes for n bytes.
int32_t zelGetUTF82UnicodeNum(const char* bytes, int32_t n);
// Converts n bytes; returns the units written (at most capacity).
int32_t zelUTF82Unicode(const char* bytes, int32_t n, char16_t* out, int32_t capacity);
