#include "document/StringHelpers.h"

#include <string>

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

}  // namespace

int32_t FindString(const ZelString& text, const ZelString& pattern) { return text.Find(pattern); }

int32_t ReverseFindString(const ZelString& text, const ZelString& pattern) {
    return text.ReverseFind(pattern.GetBuffer());
}

int32_t FindFrom(const ZelString& text, const ZelString& pattern, int32_t start, int32_t backward) {
    if (backward == 1) {
        int32_t p = text.ReverseFind(pattern.GetBuffer());
        return p < start ? -1 : p;
    }
    return text.Find(pattern, start);
}

int32_t ReplaceAll(ZelString& text, const ZelString& search, const ZelString& replacement) {
    int32_t n = search.GetLength();
    if (n == 0 || replacement.Find(search) >= 0) return -1;
    if (text.Find(search) < 0) return 0;
    // Each unit goes onto out; when out ends with the search text, that is
    // the first occurrence of the whole text (out held none before), so it
    // is replaced and the replacement is read next, exactly as a search from
    // the start would find it.
    const char16_t* s = search.GetBuffer();
    const char16_t* in = text.GetBuffer();
    int32_t length = text.GetLength(), next = 0, count = 0;
    std::u16string out, pending;  // pending: replacement units still to read, reversed
    out.reserve(size_t(length));
    while (next < length || !pending.empty()) {
        char16_t c;
        if (!pending.empty()) {
            c = pending.back();
            pending.pop_back();
        } else {
            c = in[next++];
        }
        out.push_back(c);
        if (c == s[n - 1] && out.size() >= size_t(n) &&
            out.compare(out.size() - size_t(n), size_t(n), s, size_t(n)) == 0) {
            out.resize(out.size() - size_t(n));
            for (int32_t i = replacement.GetLength() - 1; i >= 0; --i)
                pending.push_back(replacement.GetBuffer()[i]);
            ++count;
        }
    }
    text = out.empty() ? ZelString() : ZelString(out.data(), int32_t(out.size()));
    return count;
}

ZelString TrimLeft(const ZelString& text) {
    const char16_t* t = text.GetBuffer();
    int32_t i = 0, n = text.GetLength();
    while (i < n && IsBlank(t[i])) ++i;
    return text.Mid(i, ZelString::kRest);
}

ZelString TrimRight(const ZelString& text) {
    const char16_t* t = text.GetBuffer();
    int32_t n = text.GetLength();
    while (n > 0 && IsBlank(t[n - 1])) --n;
    return text.Left(n);
}

ZelString Trim(const ZelString& text) { return TrimRight(TrimLeft(text)); }
