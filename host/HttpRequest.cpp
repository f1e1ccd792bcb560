#include "host/HttpRequest.h"

#include <string_view>

#include "host/HttpUrl.h"

namespace {

bool IsTokenChar(char16_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c < 0x80 && std::string_view("!#$%&'*+-.^_`|~").find(char(c)) != std::string_view::npos);
}

// One listener line as bytes, or false when it may not be sent.
bool LineBytes(const char16_t* t, int32_t n, std::string& out) {
    int32_t colon = 0;
    while (colon < n && IsTokenChar(t[colon])) ++colon;
    if (colon == 0 || colon >= n || t[colon] != u':') return false;
    out.clear();
    for (int32_t i = 0; i < n; ++i) {
        char16_t c = t[i];
        // Headers travel one byte per character; a control character could split the line.
        if (c > 0xFF || (c < 0x20 && c != u'\t') || c == 0x7F) return false;
        out += char(c);
    }
    std::string name = out.substr(0, size_t(colon));
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    // Framing and the host are the transport's; nobody decodes content codings.
    static const char* const kOurs[] = {"host", "content-length", "transfer-encoding", "connection", "expect",
                                        "accept-encoding"};
    for (const char* ours : kOurs)
        if (name == ours) return false;
    return true;
}

}  // namespace

std::string HttpRequest::Compose(bool post, const HttpUrl& url, const ZelString& lines, const uint8_t* body,
                                 size_t bodyLength) {
    std::string out = post ? "POST " : "GET ";
    out += url.Target() + " HTTP/1.1\r\nHost: " + url.HostLine() + "\r\n";
    const char16_t* t = lines.GetBuffer();
    int32_t n = lines.GetLength();
    std::string line;
    // Split by hand: a NUL unit inside the text must not end it.
    for (int32_t start = 0; start < n;) {
        int32_t end = start;
        while (end < n && !(t[end] == u'\r' && end + 1 < n && t[end + 1] == u'\n')) ++end;
        if (end > start && LineBytes(t + start, end - start, line)) out += line + "\r\n";
        start = end + 2;
    }
    if (post) out += "Content-Length: " + std::to_string(bodyLength) + "\r\n";
    out += "Connection: close\r\nAccept-Encoding: identity\r\n\r\n";
    if (post && bodyLength > 0) out.append(reinterpret_cast<const char*>(body), bodyLength);
    return out;
}
