#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "zelcore/ZelString.h"

class HttpUrl;

// The bytes of one request: the request line, Host, the lines the listener
// asked for, Content-Length for a body, Connection and Accept-Encoding, the
// blank line and the body. Nothing else is added (no agent of our own).
class HttpRequest {
public:
    // lines: the listener's header text, lines that each begin with CR LF.
    // A line is sent only when it is "Name: value" in single bytes without
    // CR, LF, NUL or other control characters, and not a header that frames
    // the message or names the host: those are ours.
    static std::string Compose(bool post, const HttpUrl& url, const ZelString& lines, const uint8_t* body,
                               size_t bodyLength);
};
