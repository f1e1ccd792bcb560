#pragma once
#include "zelcore/ZelString.h"

// Percent-encoding and the resolution of links against a page's base URL.
class UrlTools {
public:
    // Reserved ASCII characters and control codes become "%" and two
    // lower-case hex digits, characters above U+0100 the groups of their
    // UTF-8 bytes (a surrogate pair as one character, a lone surrogate as
    // U+FFFD); everything else stays.
    static ZelString Encode(const ZelString& text);
    // url resolved in place against base ("dir", "/", "#", "." and "..",
    // "file\", "://").
    static void Resolve(ZelString& url, const ZelString& base);
    // The "dir/" rest joined to base: appended when base ends with "/" or
    // "@", else joined as a path.
    static ZelString JoinDir(const ZelString& base, const ZelString& rest);
    // The base URL of a page at url: a local file's folder ("file\a\" for
    // "file\a\b.html#x"); for a network URL the text up to its last "/"
    // outside the query and fragment, "http://h/" for "http://h"; empty for
    // a URL without "/".
    static ZelString BaseOf(const ZelString& url);

private:
    // base, or rooted set to base with "/" after a site named without a
    // path ("http://h").
    static const ZelString& SiteBase(const ZelString& base, ZelString& rooted);
    // Length of the part of base that ".." never climbs above.
    static int32_t RootLength(const ZelString& base);
};
