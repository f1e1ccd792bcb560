#include "document/UrlTools.h"

#include <cstdint>

#include "zelcore/ZelUtf16.h"
#include "zelcore/ZelUtf8.h"

namespace {

bool IsReserved(char16_t c) {
    if (c >= 1 && c <= 31) return true;
    switch (c) {
        case u' ': case u'!': case u'"': case u'#': case u'%': case u'&': case u'\'': case u'(':
        case u')': case u'*': case u',': case u'/': case u':': case u';': case u'<': case u'=':
        case u'>': case u'?': case u'@': case u'[': case u'\\': case u']': case u'^': case u'`':
        case u'{': case u'|': case u'}': case u'~':
            return true;
        default:
            return false;
    }
}

void AppendPercent(ZelString& out, uint32_t byte) {
    static const char16_t kHex[] = u"0123456789abcdef";
    out += u'%';
    out += kHex[(byte >> 4) & 15];
    out += kHex[byte & 15];
}

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

bool StartsWith(const ZelString& s, const char16_t* prefix) {
    for (int32_t i = 0; prefix[i]; ++i)
        if (*s.GetAt(i) != prefix[i]) return false;
    return true;
}

}  // namespace

ZelString UrlTools::Encode(const ZelString& text) {
    const char16_t* t = text.GetBuffer();
    int32_t n = text.GetLength();
    ZelString out;
    for (int32_t i = 0; i < n; ++i) {
        char16_t c = t[i];
        if (c > 256) {
            int32_t after = i;
            zelNextCodePoint(t, n, after);
            int32_t units = after - i;
            char bytes[8];
            int32_t count = zelUnicode2UTF8(t + i, units, bytes, int32_t(sizeof bytes));
            for (int32_t b = 0; b < count; ++b) AppendPercent(out, uint8_t(bytes[b]));
            i += units - 1;
        } else if (IsReserved(c)) {
            AppendPercent(out, c);
        } else {
            out += c;
        }
    }
    return out;
}

ZelString UrlTools::SiteBase(const ZelString& base) {
    int32_t scheme = base.Find(u"//");
    if (scheme < 0 || base.Find(u"/", scheme + 2) >= 0) return base;
    // "http://h" or "http://h?q": the site's root.
    int32_t end = scheme + 2;
    while (end < base.GetLength() && *base.GetAt(end) != u'?' && *base.GetAt(end) != u'#') ++end;
    return base.Left(end) + u"/";
}

int32_t UrlTools::RootLength(const ZelString& base) {
    int32_t scheme = base.Find(u"//");
    if (scheme >= 0) {
        int32_t slash = base.Find(u"/", scheme + 2);
        return slash < 0 ? base.GetLength() : slash + 1;
    }
    for (int32_t i = 0; i < base.GetLength(); ++i)
        if (IsSeparator(*base.GetAt(i))) return i + 1;
    return 0;
}

ZelString UrlTools::JoinDir(const ZelString& base, const ZelString& rest) {
    ZelString b = SiteBase(base);
    int32_t n = b.GetLength();
    char16_t last = n ? *b.GetAt(n - 1) : 0;
    return last == u'/' || last == u'@' ? b + rest : b * rest;
}

ZelString UrlTools::BaseOf(const ZelString& url) {
    if (url.GetFirstFolder() == u"file") {
        int32_t hash = url.ReverseFind(u"#");
        return (hash >= 0 ? url.Left(hash) : url).GetFilePath();
    }
    // A "/" in the query or the fragment names no folder.
    int32_t scheme = url.Find(u"//");
    int32_t end = scheme >= 0 ? scheme + 2 : 0;
    while (end < url.GetLength() && *url.GetAt(end) != u'?' && *url.GetAt(end) != u'#') ++end;
    ZelString path = SiteBase(url.Left(end));
    int32_t slash = path.ReverseFind(u"/");
    return slash < 0 ? ZelString() : path.Left(slash + 1);
}

void UrlTools::Resolve(ZelString& url, const ZelString& base) {
    if (url.IsEmpty()) return;
    ZelString first = url.GetFirstFolder();
    if (first == u"dir") {
        url = JoinDir(base, url.Mid(4, ZelString::kRest));
        return;
    }
    ZelString b = SiteBase(base);
    if (*url.GetAt(0) == u'/') {
        int32_t scheme = b.Find(u"//");
        int32_t slash = scheme >= 0 ? b.Find(u"/", scheme + 2) : -1;
        url = (slash >= 0 ? b.Left(slash) : b) + url;
        return;
    }
    if (*url.GetAt(0) == u'#') return;
    ZelString h = b;
    int32_t root = RootLength(b);
    for (;;) {
        first = url.GetFirstFolder();
        if (first == u".") {
            url = url.Mid(2, ZelString::kRest);
        } else if (first == u"..") {
            url = url.Mid(3, ZelString::kRest);
            // Up one level, never above the site's root.
            int32_t n = h.GetLength();
            if (n <= root) continue;
            char16_t c = *h.GetAt(n - 1);
            h = h.Left(n - 1);
            ZelString unit = ZelString::Chr(c);
            int32_t at = h.ReverseFind(unit.GetBuffer());
            if (at >= 0) h = h.Left(at + 1);
            if (h.GetLength() < root) h = b.Left(root);
        } else {
            break;
        }
    }
    if (url.GetLength() > 5 && StartsWith(url, u"file\\")) {
        url = url.Mid(5, ZelString::kRest);
        return;
    }
    if (url.Find(u"://") < 0) url = h + url;
}
