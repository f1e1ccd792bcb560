#pragma once
#include <cstdint>
#include <string>

// An absolute http or https URL as the transport uses it: where to connect,
// what goes in the Host line and in the request line. Bytes outside what a
// URL may hold (blanks, quotes, non-ASCII UTF-8) are percent-encoded;
// control characters, user information and every other scheme are refused.
class HttpUrl {
public:
    // False when the text is no usable http or https URL; the URL is then
    // unchanged.
    bool Parse(const std::string& utf8);
    // The reference (a Location value) resolved against this URL into out;
    // false when the result is no usable http or https URL.
    bool Resolve(const std::string& reference, std::string& out) const;

    bool IsSecure() const { return m_secure; }
    // The whole URL, normalised (the fragment kept).
    const std::string& Text() const { return m_text; }
    // "scheme://host:port/", what the connection is made to.
    const std::string& Origin() const { return m_origin; }
    // The host, with the port when it is not the scheme's own.
    const std::string& HostLine() const { return m_hostLine; }
    // The path and query, never empty.
    const std::string& Target() const { return m_target; }

private:
    bool m_secure = false;
    std::string m_text;
    std::string m_origin;
    std::string m_hostLine;
    std::string m_target;
};
