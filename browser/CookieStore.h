#pragma once
#include <cstdint>

#include "browser/CookieValue.h"

class ByteBuffer;
class ZelString;
class ZelStrings;

// The cookies servers set, one jar per host and port. Shared for the
// plug-in's lifetime: holders keep a plain pointer, never count or delete it.
class CookieStore {
public:
    // Takes the "Set-Cookie:" lines of a response header block (lines end
    // with CR LF): 0, or -1.
    virtual int32_t SetCookies(const ZelString& url, const ZelString& headerBlock) = 0;
    // Merges the request's own "Cookie:" lines and leaves the jar's one
    // line, "Cookie: a=1; b=2", or none when nothing is to be sent.
    virtual int32_t AddCookieHeader(const ZelString& url, ZelStrings& headerLines) = 0;
    // Merges one serialized cookie into the URL's jar: twelve strings of the
    // buffer (name, value, comment, commenturl, discard as a decimal, domain,
    // max-age in decimal seconds, path, port, secure, version, expires).
    virtual int32_t ReadCookie(const ZelString& url, ByteBuffer& cookie) = 0;
    // Appends the name and value of every valid cookie of the URL's jar.
    virtual int32_t GetCookies(const ZelString& url, CookieValueList& out) = 0;
    // 0 and the value when the jar holds a valid cookie of that name, else -1.
    virtual int32_t GetCookie(const ZelString& url, const ZelString& name, ZelString& value) = 0;

protected:
    ~CookieStore() = default;
};
