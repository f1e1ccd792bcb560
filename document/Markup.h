#pragma once
#include <cstdint>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "zelcore/ZelString.h"

class MarkupBuffer;

// A view of part of a MarkupBuffer: what an element is handed to parse. Views
// are cheap to copy and never own text; one is valid only while its buffer
// lives, which for the parser's views is the call that received it. The text
// is narrow (ZelNarrowText), so every tag, name and delimiter the parser looks
// for is ASCII and a character of it is a byte. Searches count bytes (an
// embedded 0 is a character like any other) and find only matches that lie
// wholly inside the view.
class Markup {
public:
    Markup() = default;
    Markup(const MarkupBuffer& buffer);  // NOLINT: the whole buffer

    const char* GetData() const { return m_text; }
    int32_t GetLength() const { return m_length; }
    bool IsEmpty() const { return m_length == 0; }
    // Unit i, or 0 outside the view.
    char At(int32_t i) const { return i >= 0 && i < m_length ? m_text[i] : 0; }
    const MarkupBuffer* GetBuffer() const { return m_buffer; }
    // Position of the view's first unit in its buffer.
    int32_t GetOffset() const { return m_offset; }

    // Parts of the view; start and n are clipped to it. Inline, as the
    // parser's walk is made of them.
    Markup Mid(int32_t start, int32_t n = ZelString::kRest) const {
        uint32_t len = uint32_t(m_length);
        uint32_t s = uint32_t(start);
        uint32_t e = uint32_t(start) + uint32_t(n);
        if (s > len) s = len;
        if (e > len || e < uint32_t(start)) e = len;
        if (e < s) e = s;
        return Markup(m_text + s, int32_t(e - s), m_buffer, m_offset + int32_t(s));
    }
    Markup Left(int32_t n) const { return Mid(0, n); }
    // The view without its leading (trailing) spaces, tabs, CRs and LFs.
    Markup TrimLeft() const {
        int32_t i = 0;
        while (i < m_length && IsBlank(m_text[i])) ++i;
        return Mid(i);
    }
    Markup TrimRight() const {
        int32_t n = m_length;
        while (n > 0 && IsBlank(m_text[n - 1])) --n;
        return Left(n);
    }
    ZelString ToString() const;

    // First occurrence at or after from, or -1.
    int32_t Find(char unit, int32_t from = 0) const { return Scan(m_text, from, m_length, unit, unit); }
    int32_t Find(const char* pattern, int32_t from = 0) const;
    // Last occurrence, or -1.
    int32_t ReverseFind(const char* pattern) const;
    bool StartsWith(const char* pattern, int32_t at = 0) const;
    // Whether the view equals text as a ZelString of it would: a 0 unit
    // ends either.
    bool Equals(const char* text) const;

    // The first tag's name, into name: from after the first "<" to the
    // first ">" (whole) or to the first space before that ">" (one before
    // the "<" leaves the name empty), without a "/" just before its end.
    // False, name empty, when the view has no "<" or no ">".
    bool TagName(bool whole, Markup& name) const {
        int32_t close;
        return TagName(whole, name, close);
    }
    // The same, and close the position of the view's first ">" (-1 with
    // false), for the scans that follow. Inline: every tag is read by it,
    // most twice.
    bool TagName(bool whole, Markup& name, int32_t& close) const {
        name = Markup();
        close = -1;
        int32_t lt = Find('<');
        if (lt < 0) return false;
        // The name ends at the first ">", or at the first space when it comes
        // before (and a ">" follows), which one scan for both tells.
        int32_t gt = whole ? Find('>') : Scan(m_text, 0, m_length, ' ', '>');
        close = gt >= 0 && m_text[gt] == ' ' ? Find('>', gt + 1) : gt;
        if (close < 0) return false;
        if (gt <= lt + 1) return true;
        int32_t n = gt - lt - 1;
        if (m_text[gt - 1] == '/') --n;
        name = Mid(lt + 1, n);
        return true;
    }
    // The length of the element that starts the view with a start tag of
    // name (n units): up to its end tag, or the start tag alone when it has
    // none or ends with "/>"; the whole view when it has no tag.
    int32_t ElementEnd(const char* name, int32_t n) const;
    // The same for a view that starts with "<", of which close is the first
    // ">" (-1 when it has none).
    int32_t ElementEnd(const char* name, int32_t n, int32_t close) const;
    // For an element whose start tag lies before from: the position of the
    // "</" name ">" that ends it, pairing the start and end tags of that name
    // from from on; -1 when it has none inside the view.
    int32_t FindClosingTag(const char* name, int32_t n, int32_t from) const;

    // The most units PackName packs.
    static constexpr int32_t kPackedUnits = 8;
    // The n units at name packed seven bits a unit, the first highest, into
    // bits: a name of up to kPackedUnits ASCII units (as tag names almost
    // always are), whose packing equals another's of the same length exactly
    // when the names are equal. False for any other name.
    template <class Unit>
    static bool PackName(const Unit* name, int32_t n, uint64_t& bits) {
        if (n > kPackedUnits) return false;
        bits = 0;
        for (int32_t i = 0; i < n; ++i) {
            const auto unit = std::make_unsigned_t<Unit>(name[i]);
            if (unit >= 0x80) return false;
            bits = bits << 7 | unit;
        }
        return true;
    }

    // Position of the first a or b in text[from, length), or -1: the search
    // that the parser's scans are made of, inline, as most of them are short.
    static int32_t Scan(const char* text, int32_t from, int32_t length, char a, char b) {
        int32_t i = from < 0 ? 0 : from;
        // Many searches stop at once (a tag right after the last one).
        if (i < length && (text[i] == a || text[i] == b)) return i;
#if defined(__SSE2__)
        // Sixteen bytes at a time: pages are long and the bytes looked for
        // rare.
        const __m128i wantA = _mm_set1_epi8(a);
        const __m128i wantB = _mm_set1_epi8(b);
        for (; i + 16 <= length; i += 16) {
            __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
            __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(bytes, wantA), _mm_cmpeq_epi8(bytes, wantB));
            if (int mask = _mm_movemask_epi8(hits)) return i + __builtin_ctz(unsigned(mask));
        }
        // The last bytes in one more load, ending at length, of which those
        // before i do not count.
        if (i < length && length >= 16) {
            const int32_t last = length - 16;
            __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + last));
            __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(bytes, wantA), _mm_cmpeq_epi8(bytes, wantB));
            unsigned mask = unsigned(_mm_movemask_epi8(hits)) & (~0u << (i - last));
            return mask ? last + __builtin_ctz(mask) : -1;
        }
#endif
        for (; i < length; ++i)
            if (text[i] == a || text[i] == b) return i;
        return -1;
    }

    // The same in wide text, for decoding references in it.
    static int32_t Scan(const char16_t* text, int32_t from, int32_t length, char16_t a, char16_t b) {
        int32_t i = from < 0 ? 0 : from;
        // Many searches stop at once (a tag right after the last one).
        if (i < length && (text[i] == a || text[i] == b)) return i;
#if defined(__SSE2__)
        // Sixteen units at a time, then eight: pages are long and the units
        // looked for rare.
        const __m128i wantA = _mm_set1_epi16(static_cast<short>(a));
        const __m128i wantB = _mm_set1_epi16(static_cast<short>(b));
        for (; i + 16 <= length; i += 16) {
            __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
            __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + 8));
            __m128i lowHits = _mm_or_si128(_mm_cmpeq_epi16(low, wantA), _mm_cmpeq_epi16(low, wantB));
            __m128i highHits = _mm_or_si128(_mm_cmpeq_epi16(high, wantA), _mm_cmpeq_epi16(high, wantB));
            // A bit a unit.
            if (int mask = _mm_movemask_epi8(_mm_packs_epi16(lowHits, highHits)))
                return i + __builtin_ctz(unsigned(mask));
        }
        for (; i + 8 <= length; i += 8) {
            __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
            __m128i hits = _mm_or_si128(_mm_cmpeq_epi16(units, wantA), _mm_cmpeq_epi16(units, wantB));
            if (int mask = _mm_movemask_epi8(hits)) return i + __builtin_ctz(unsigned(mask)) / 2;
        }
        // The last units in one more load, ending at length, of which those
        // before i do not count.
        if (i < length && length >= 8) {
            const int32_t last = length - 8;
            __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + last));
            __m128i hits = _mm_or_si128(_mm_cmpeq_epi16(units, wantA), _mm_cmpeq_epi16(units, wantB));
            unsigned mask = unsigned(_mm_movemask_epi8(hits)) & (~0u << (2 * (i - last)));
            return mask ? last + __builtin_ctz(mask) / 2 : -1;
        }
#endif
        for (; i < length; ++i)
            if (text[i] == a || text[i] == b) return i;
        return -1;
    }

private:
    // ElementEnd, given the first ">" after the first "<" (gt) and the first
    // ">" from n + 1 on (startEnd).
    int32_t ElementEnd(const char* name, int32_t n, int32_t gt, int32_t startEnd) const;
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    Markup(const char* text, int32_t length, const MarkupBuffer* buffer, int32_t offset)
        : m_text(text), m_length(length), m_buffer(buffer), m_offset(offset) {}

    const char* m_text = "";
    int32_t m_length = 0;
    const MarkupBuffer* m_buffer = nullptr;
    int32_t m_offset = 0;
};
