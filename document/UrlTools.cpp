/*
 * Encodes text for URLs, cuts a page's address back to its base and resolves links against such a
 * base. SiteBase gives both of the latter a root slash where an address names only a site, so that
 * folder cutting has something to stop at. No state is kept between calls; Resolve and SiteBase
 * write into strings that their callers pass in.
 */
#include "document/UrlTools.h"

#include <cstdint>

#include "zelcore/ZelUtf16.h"
#include "zelcore/ZelUtf8.h"

namespace {

// The percent sign is in the set, so encoding twice differs from encoding once: "%20" becomes
// "%2520".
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

// As GetFirstFolder() == folder, without the copy.
bool FirstFolderIs(const ZelString& s, const char16_t* folder) {
    const char16_t* t = s.GetBuffer();
    int32_t i = 0;
    while (t[i] && !IsSeparator(t[i])) ++i;
    if (!t[i]) return false;
    int32_t k = 0;
    while (k < i && t[k] == folder[k]) ++k;
    return k == i && folder[i] == 0;
}

// s must be at least as long as prefix, since no length is checked here; Resolve tests the length
// before it calls.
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
            // after moves past the whole character, so a surrogate pair is converted in one piece;
            // U+4E2D, a single unit, yields "%e4%b8%ad".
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

// The result refers to one of the two arguments, so both must stay alive and unchanged while it is
// in use.
const ZelString& UrlTools::SiteBase(const ZelString& base, ZelString& rooted) {
    int32_t scheme = base.Find(u"//");
    if (scheme < 0 || base.Find(u"/", scheme + 2) >= 0) return base;
    // "http://h" or "http://h?q": the site's root.
    int32_t end = scheme + 2;
    while (end < base.GetLength() && *base.GetAt(end) != u'?' && *base.GetAt(end) != u'#') ++end;
    rooted = base.Left(end) + u"/";
    return rooted;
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
    ZelString rooted;
    const ZelString& b = SiteBase(base, rooted);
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
    ZelString site = url.Left(end), rooted;
    const ZelString& path = SiteBase(site, rooted);
    int32_t slash = path.ReverseFind(u"/");
    return slash < 0 ? ZelString() : path.Left(slash + 1);
}

void UrlTools::Resolve(ZelString& url, const ZelString& base) {
    if (url.IsEmpty()) return;
    // With one string as both arguments, assigning url would change the base while it is being
    // read, hence the copy.
    if (&url == &base) {
        const ZelString copy(base);
        Resolve(url, copy);
        return;
    }
    if (FirstFolderIs(url, u"dir")) {
        url = JoinDir(base, url.Mid(4, ZelString::kRest));
        return;
    }
    ZelString rooted;
    const ZelString& b = SiteBase(base, rooted);
    if (*url.GetAt(0) == u'/') {
        int32_t scheme = b.Find(u"//");
        int32_t slash = scheme >= 0 ? b.Find(u"/", scheme + 2) : -1;
        url = slash >= 0 ? b.Left(slash) + url : b + url;
        return;
    }
    if (*url.GetAt(0) == u'#') return;
    // The folder the URL is below: always the first h units of b.
    const char16_t* folder = b.GetBuffer();
    int32_t h = b.GetLength();
    int32_t root = RootLength(b);
    for (;;) {
        if (FirstFolderIs(url, u".")) {
            url = url.Mid(2, ZelString::kRest);
        } else if (FirstFolderIs(url, u"..")) {
            url = url.Mid(3, ZelString::kRest);
            // Up one level, never above the site's root.
            if (h <= root) continue;
            char16_t c = folder[--h];
            int32_t at = h - 1;
            while (at >= 0 && (c == 0 || folder[at] != c)) --at;
            if (at >= 0) h = at + 1;
            if (h < root) h = root;
        } else {
            break;
        }
    }
    // Such a link loses its first five units and takes nothing from the base. "file\" alone is too
    // short for this and is joined below.
    if (url.GetLength() > 5 && StartsWith(url, u"file\\")) {
        url = url.Mid(5, ZelString::kRest);
        return;
    }
    if (url.Find(u"://") < 0) url = h == b.GetLength() ? b + url : b.Left(h) + url;
}
