#include "document/Markup.h"

#include <string>

#include "document/MarkupBuffer.h"
#include "document/TagIndex.h"

namespace {

// Position of the last unit at or before to in text, or -1.
int32_t ScanBack(const char16_t* text, int32_t to, char16_t unit) {
    int32_t i = to;
#if defined(__SSE2__)
    const __m128i want = _mm_set1_epi16(static_cast<short>(unit));
    for (; i >= 7; i -= 8) {
        __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i - 7));
        if (unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(units, want))))
            return i - 7 + (31 - __builtin_clz(mask)) / 2;
    }
#endif
    for (; i >= 0; --i)
        if (text[i] == unit) return i;
    return -1;
}

}  // namespace

Markup::Markup(const MarkupBuffer& buffer)
    : m_text(buffer.GetData()), m_length(buffer.GetLength()), m_buffer(&buffer), m_offset(0) {}

ZelString Markup::ToString() const { return m_length ? ZelString(m_text, m_length) : ZelString(); }

int32_t Markup::Find(const char16_t* pattern, int32_t from) const {
    int32_t n = int32_t(std::char_traits<char16_t>::length(pattern));
    if (n == 0) return -1;
    for (int32_t i = Find(pattern[0], from); i >= 0 && i + n <= m_length; i = Find(pattern[0], i + 1))
        if (StartsWith(pattern, i)) return i;
    return -1;
}

int32_t Markup::ReverseFind(const char16_t* pattern) const {
    int32_t n = int32_t(std::char_traits<char16_t>::length(pattern));
    if (n == 0) return -1;
    // Every candidate has the whole pattern's length inside the view.
    for (int32_t i = ScanBack(m_text, m_length - n, pattern[0]); i >= 0; i = ScanBack(m_text, i - 1, pattern[0])) {
        int32_t k = 1;
        while (k < n && m_text[i + k] == pattern[k]) ++k;
        if (k == n) return i;
    }
    return -1;
}

bool Markup::StartsWith(const char16_t* pattern, int32_t at) const {
    for (int32_t i = 0; pattern[i]; ++i)
        if (at < 0 || at + i >= m_length || m_text[at + i] != pattern[i]) return false;
    return true;
}

bool Markup::Equals(const char16_t* text) const {
    int32_t i = 0;
    for (; i < m_length && m_text[i] && m_text[i] == text[i]; ++i) {
    }
    return (i < m_length ? m_text[i] : u'\0') == text[i];
}

int32_t Markup::ElementEnd(const char16_t* name, int32_t n) const {
    int32_t lt = Find(u'<');
    if (lt < 0) return m_length;
    int32_t gt = Find(u'>', lt);
    // No ">" lies between the "<" and that one, so from n + 1 on it is the
    // first when it lies there and the "<" does not lie beyond.
    return ElementEnd(name, n, gt, lt <= n + 1 && gt >= n + 1 ? gt : Find(u'>', n + 1));
}

int32_t Markup::ElementEnd(const char16_t* name, int32_t n, int32_t close) const {
    return ElementEnd(name, n, close, close >= n + 1 ? close : Find(u'>', n + 1));
}

int32_t Markup::ElementEnd(const char16_t* name, int32_t n, int32_t gt, int32_t startEnd) const {
    if (gt > 0 && m_text[gt - 1] == u'/') return gt + 1;
    int32_t close = FindClosingTag(name, n, n + 1);
    if (close >= 0) return close + n + 3;
    // No end tag: the element is its start tag alone.
    return startEnd >= 0 ? startEnd + 1 : m_length;
}

int32_t Markup::FindClosingTag(const char16_t* name, int32_t n, int32_t from) const {
    if (m_buffer && TagIndex::CanIndex(name, n)) {
        int32_t hit = m_buffer->GetTagIndex().FindClosingTag(name, n, m_offset + from, m_offset + m_length);
        return hit < 0 ? -1 : hit - m_offset;
    }
    // Names the index cannot hold (a space or ">" in them): pair the tags
    // by searching, one nested start tag and one end tag per round.
    const ZelString written(name, n);
    ZelString openEnd = ZelString(u"<") + written + u">";
    ZelString openSpace = ZelString(u"<") + written + u" ";
    ZelString close = ZelString(u"</") + written + u">";
    int32_t s = from, e = from;
    for (;;) {
        int32_t a = Find(openEnd.GetBuffer(), s), b = Find(openSpace.GetBuffer(), s);
        int32_t open = a < 0 ? b : b < 0 ? a : (a < b ? a : b);
        int32_t end = Find(close.GetBuffer(), e);
        if (open < 0 || end < 0 || open >= end) return end;
        s = open + n + 1;
        e = end + n + 1;
    }
}
