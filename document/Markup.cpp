#include "document/Markup.h"

#include <string>

#include "document/MarkupBuffer.h"
#include "document/TagIndex.h"

namespace {

// Position of the last byte at or before to in text, or -1.
int32_t ScanBack(const char* text, int32_t to, char unit) {
    int32_t i = to;
#if defined(__SSE2__)
    const __m128i want = _mm_set1_epi8(unit);
    for (; i >= 15; i -= 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i - 15));
        if (unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, want))))
            return i - 15 + (31 - __builtin_clz(mask));
    }
#endif
    for (; i >= 0; --i)
        if (text[i] == unit) return i;
    return -1;
}

}  // namespace

Markup::Markup(const MarkupBuffer& buffer)
    : m_text(buffer.GetData()), m_length(buffer.GetLength()), m_buffer(&buffer), m_offset(0) {}

ZelString Markup::ToString() const { return ZelString::FromNarrow(m_text, m_length); }

int32_t Markup::Find(const char* pattern, int32_t from) const {
    int32_t n = int32_t(std::char_traits<char>::length(pattern));
    if (n == 0) return -1;
    for (int32_t i = Find(pattern[0], from); i >= 0 && i + n <= m_length; i = Find(pattern[0], i + 1))
        if (StartsWith(pattern, i)) return i;
    return -1;
}

int32_t Markup::ReverseFind(const char* pattern) const {
    int32_t n = int32_t(std::char_traits<char>::length(pattern));
    if (n == 0) return -1;
    // Every candidate has the whole pattern's length inside the view.
    for (int32_t i = ScanBack(m_text, m_length - n, pattern[0]); i >= 0; i = ScanBack(m_text, i - 1, pattern[0])) {
        int32_t k = 1;
        while (k < n && m_text[i + k] == pattern[k]) ++k;
        if (k == n) return i;
    }
    return -1;
}

bool Markup::StartsWith(const char* pattern, int32_t at) const {
    for (int32_t i = 0; pattern[i]; ++i)
        if (at < 0 || at + i >= m_length || m_text[at + i] != pattern[i]) return false;
    return true;
}

bool Markup::Equals(const char* text) const {
    int32_t i = 0;
    for (; i < m_length && m_text[i] && m_text[i] == text[i]; ++i) {
    }
    return (i < m_length ? m_text[i] : '\0') == text[i];
}

int32_t Markup::ElementEnd(const char* name, int32_t n) const {
    int32_t lt = Find('<');
    if (lt < 0) return m_length;
    int32_t gt = Find('>', lt);
    // No ">" lies between the "<" and that one, so from n + 1 on it is the
    // first when it lies there and the "<" does not lie beyond.
    return ElementEnd(name, n, gt, lt <= n + 1 && gt >= n + 1 ? gt : Find('>', n + 1));
}

int32_t Markup::ElementEnd(const char* name, int32_t n, int32_t close) const {
    return ElementEnd(name, n, close, close >= n + 1 ? close : Find('>', n + 1));
}

int32_t Markup::ElementEnd(const char* name, int32_t n, int32_t gt, int32_t startEnd) const {
    if (gt > 0 && m_text[gt - 1] == '/') return gt + 1;
    int32_t close = FindClosingTag(name, n, n + 1);
    if (close >= 0) return close + n + 3;
    // No end tag: the element is its start tag alone.
    return startEnd >= 0 ? startEnd + 1 : m_length;
}

int32_t Markup::FindClosingTag(const char* name, int32_t n, int32_t from) const {
    if (m_buffer && TagIndex::CanIndex(name, n)) {
        int32_t hit = m_buffer->GetTagIndex().FindClosingTag(name, n, m_offset + from, m_offset + m_length);
        return hit < 0 ? -1 : hit - m_offset;
    }
    // Names the index cannot hold (a space or ">" in them): pair the tags
    // by searching, one nested start tag and one end tag per round.
    const std::string written(name, size_t(n));
    const std::string openEnd = "<" + written + ">";
    const std::string openSpace = "<" + written + " ";
    const std::string close = "</" + written + ">";
    int32_t s = from, e = from;
    for (;;) {
        int32_t a = Find(openEnd.c_str(), s), b = Find(openSpace.c_str(), s);
        int32_t open = a < 0 ? b : b < 0 ? a : (a < b ? a : b);
        int32_t end = Find(close.c_str(), e);
        if (open < 0 || end < 0 || open >= end) return end;
        s = open + n + 1;
        e = end + n + 1;
    }
}
