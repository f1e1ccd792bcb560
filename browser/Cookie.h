#pragma once
#include <cstdint>

#include "zelcore/ZelString.h"

// One cookie a server set. Only the name and value travel back to it; the
// other attributes are kept and saved, and only max-age, discard, expires
// and secure decide whether it is still sent.
class Cookie {
public:
    // Seconds a cookie lives without a Max-Age: about 4.25 years.
    static constexpr uint32_t kDefaultMaxAge = 0x7ffffff;

    // Empty texts, the default max-age, made now.
    Cookie();

    // Takes the value of one Set-Cookie header. The first name=value piece
    // is the cookie; the pieces named as attributes (comment, commenturl,
    // discard, domain, max-age, path, port, secure, version, expires, in any
    // case) set them wherever they stand, and every other piece is ignored
    // (HttpOnly, SameSite, ...). False when the text holds no cookie or one
    // IsSafe refuses.
    bool Parse(const ZelString& text);

    // Within its max-age (on the 64-bit clock), not discarded, and not past
    // an Expires date; a date that does not parse counts as past, and a
    // two-digit year counts as 1970 to 2069.
    bool IsValid() const;
    // Whether it may go out on a request: a secure cookie only over https.
    bool Matches(bool overHttps) const;
    // A name and value that can stand in a request line and a file: a
    // name, no CR, LF or NUL in either, no ";" in either and no "=" in the
    // name.
    bool IsSafe() const;
    // The Expires to keep in a file: as received, or for a cookie with a
    // Max-Age the date that max-age ends on when that comes first. Empty
    // for a cookie that ends with the session.
    ZelString ExpiresToSave() const;

    ZelString name;
    ZelString value;
    ZelString comment;
    ZelString commentUrl;
    uint32_t maxAge = kDefaultMaxAge;
    bool maxAgeGiven = false;  // a Max-Age attribute set maxAge
    int32_t discard = 0;
    ZelString domain;
    ZelString path;
    ZelString port;
    ZelString secure;  // the text after "=" of the secure attribute
    bool secureOnly = false;  // the secure attribute was there
    ZelString version;
    ZelString expires;  // an HTTP date as received
    uint64_t created;   // ZelOSUtil::GetTimer64 when the record was made
};
