/*
 * Turns a URL into a flat file name that keeps a short plain extension: "a/b.html" becomes
 * "a_b_html.html".
 */
#include "net/CacheFileName.h"

namespace {

constexpr int32_t kMaxExtension = 8;

bool IsPlainExtension(const ZelString& ext) {
    if (ext.IsEmpty() || ext.GetLength() > kMaxExtension) return false;
    for (int32_t i = 0; i < ext.GetLength(); ++i) {
        char16_t c = *ext.GetAt(i);
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))) return false;
    }
    return true;
}

}  // namespace

ZelString CacheFileName(const ZelString& url) {
    ZelString name = url.ToLower();
    // Taken before the loop below, which replaces the dot that marks the extension.
    ZelString ext = name.GetFileExt();
    char16_t* units = name.GetData();
    for (int32_t i = 0; i < name.GetLength(); ++i)
        if (units[i] == u'.' || units[i] == u'\\' || units[i] == u'/' || units[i] == u':') units[i] = u'_';
    // Without a plain extension the name ends up with no dot at all.
    if (IsPlainExtension(ext)) {
        name += u'.';
        name += ext;
    }
    return name;
}
