/*
 * Measures, compares and searches 0-terminated UTF-16 text and reads numbers from it, without
 * allocating. The public functions that take pointers deal with null before reading; SkipBlanks
 * and ReadDecimal do not, so their callers must check first.
 */
#include "zelcore/ZelTextUtil.h"

namespace {

const char16_t* SkipBlanks(const char16_t* s) {
    while (*s == u' ' || *s == u'\t' || *s == u'\r' || *s == u'\n') ++s;
    return s;
}

uint32_t ReadDecimal(const char16_t* s) {
    uint32_t v = 0;
    for (; *s >= u'0' && *s <= u'9'; ++s) v = v * 10u + uint32_t(*s - u'0');
    return v;
}

}  // namespace

int32_t ZelTextUtil::Strlen(const char16_t* s) {
    if (!s) return 0;
    const char16_t* p = s;
    while (*p) ++p;
    return int32_t(p - s);
}

int32_t ZelTextUtil::Strcmp(const char16_t* a, const char16_t* b) {
    static const char16_t empty = 0;
    if (!a) a = &empty;
    if (!b) b = &empty;
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    // Both units are widened to signed 32 bits, so the difference keeps its sign: "ab" against
    // "abc" gives 0 - 99.
    return int32_t(*a) - int32_t(*b);
}

int32_t ZelTextUtil::Strncmp(const char16_t* a, const char16_t* b, int32_t n) {
    static const char16_t empty = 0;
    if (!a) a = &empty;
    if (!b) b = &empty;
    for (; n > 0; --n, ++a, ++b) {
        if (*a != *b) return int32_t(*a) - int32_t(*b);
        // The units are equal here, so a 0 ends both texts and nothing behind it is read.
        if (!*a) return 0;
    }
    return 0;
}

const char16_t* ZelTextUtil::Strstr(const char16_t* hay, const char16_t* needle) {
    if (!hay) return nullptr;
    if (!needle || !*needle) return hay;
    const char16_t first = *needle;
    for (; *hay; ++hay) {
        if (*hay != first) continue;
        const char16_t* h = hay + 1;
        const char16_t* n = needle + 1;
        while (*n && *h == *n) {
            ++h;
            ++n;
        }
        // The needle is tested before hay, because a match at the very end leaves both at their 0.
        if (!*n) return hay;
        if (!*h) return nullptr;  // the rest of hay is shorter than needle
    }
    return nullptr;
}

char16_t ZelTextUtil::ToLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

int32_t ZelTextUtil::Atoi(const char16_t* s) {
    if (!s) return 0;
    s = SkipBlanks(s);
    bool negative = false;
    if (*s == u'-' || *s == u'+') negative = *s++ == u'-';
    uint32_t v = ReadDecimal(s);
    // Negating unsigned lets "-2147483648" through without signed overflow.
    return int32_t(negative ? 0u - v : v);
}

uint32_t ZelTextUtil::Atou(const char16_t* s) {
    if (!s) return 0;
    return ReadDecimal(SkipBlanks(s));
}

uint32_t ZelTextUtil::Xtou(const char16_t* s) {
    if (!s) return 0;
    s = SkipBlanks(s);
    uint32_t v = 0;
    for (;; ++s) {
        char16_t c = *s;
        uint32_t d;
        if (c >= u'0' && c <= u'9') d = c - u'0';
        else if (c >= u'a' && c <= u'f') d = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F') d = c - u'A' + 10;
        else break;
        // "1F" goes from 1 to 1 * 16 + 15 = 31. A "0x" prefix is not understood: reading stops at
        // the x and gives 0.
        v = v * 16u + d;
    }
    return v;
}
