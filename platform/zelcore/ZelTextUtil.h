#pragma once
#include <cstdint>

// Helpers on 0-terminated UTF-16 texts. A null text counts as empty.
class ZelTextUtil {
public:
    static int32_t Strlen(const char16_t* s);
    // Case-sensitive, by unsigned 16-bit units; a prefix sorts first.
    static int32_t Strcmp(const char16_t* a, const char16_t* b);
    static int32_t Strncmp(const char16_t* a, const char16_t* b, int32_t n);
    // First occurrence of needle in hay, or null; an empty needle matches at
    // the start.
    static const char16_t* Strstr(const char16_t* hay, const char16_t* needle);
    // ASCII A-Z only: every text the system lower-cases (schemes, extensions,
    // file names, month names) is ASCII.
    static char16_t ToLower(char16_t c);
    // Number readers: leading blanks are skipped, Atoi takes one optional
    // sign, reading stops at the first non-digit, no digits give 0, and the
    // value wraps modulo 2^32.
    static int32_t Atoi(const char16_t* s);
    static uint32_t Atou(const char16_t* s);
    static uint32_t Xtou(const char16_t* s);
};
