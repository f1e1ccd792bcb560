/*
 * Checks a URL and splits it into what a request needs, with curl's URL functions doing the
 * parsing. Parse sets the members only after its last check, so a failure leaves the old values.
 * Resolve joins a reference to m_text and puts the result through Parse, so the same rules hold
 * for it.
 */
#include "host/HttpUrl.h"

#include <curl/curl.h>

#include <memory>
#include <string_view>

namespace {

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// Keeps the bytes a URL may hold as they are (an existing "%XX" among them)
// and percent-encodes the rest; false on a control character.
bool Encode(const std::string& in, std::string& out) {
    static const char kDigits[] = "0123456789ABCDEF";
    out.clear();
    for (unsigned char c : in) {
        if (c < 0x20 || c == 0x7F) return false;
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(char(c)) != std::string_view::npos;
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            // The high four bits pick the first digit and the low four the second: a blank, 0x20,
            // becomes "%20".
            out += kDigits[c >> 4];
            out += kDigits[c & 15];
        }
    }
    return true;
}

// curl allocates the text, so it is copied and freed here. A missing part and a failure both give
// an empty string.
std::string Part(CURLU* u, CURLUPart part, unsigned flags = 0) {
    char* text = nullptr;
    if (curl_url_get(u, part, &text, flags) != CURLUE_OK || !text) return {};
    std::string s(text);
    curl_free(text);
    return s;
}

// Goes by the result code, since an empty string from Part does not tell whether the part is
// there.
bool Has(CURLU* u, CURLUPart part) {
    char* text = nullptr;
    CURLUcode rc = curl_url_get(u, part, &text, 0);
    curl_free(text);
    return rc == CURLUE_OK;
}

}  // namespace

bool HttpUrl::Parse(const std::string& utf8) {
    std::string encoded;
    if (!Encode(utf8, encoded)) return false;
    UrlHandle u(curl_url());
    if (!u || curl_url_set(u.get(), CURLUPART_URL, encoded.c_str(), 0) != CURLUE_OK) return false;
    std::string scheme = Part(u.get(), CURLUPART_SCHEME);
    if (scheme != "http" && scheme != "https") return false;
    if (Has(u.get(), CURLUPART_USER) || Has(u.get(), CURLUPART_PASSWORD)) return false;
    std::string host = Part(u.get(), CURLUPART_HOST);
    // The flag fills in the scheme's own port when the URL names none, so m_origin always carries
    // one.
    std::string port = Part(u.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (host.empty() || port.empty()) return false;
    std::string path = Part(u.get(), CURLUPART_PATH);
    std::string query = Part(u.get(), CURLUPART_QUERY);
    std::string text = Part(u.get(), CURLUPART_URL);
    if (text.empty()) return false;

    m_secure = scheme == "https";
    m_text = text;
    m_origin = scheme + "://" + host + ":" + port + "/";
    m_hostLine = host;
    // https on 443 leaves the host alone; on 8443 it adds ":8443".
    if (port != (m_secure ? "443" : "80")) m_hostLine += ":" + port;
    m_target = path.empty() ? "/" : path;
    if (Has(u.get(), CURLUPART_QUERY)) m_target += "?" + query;
    return true;
}

bool HttpUrl::Resolve(const std::string& reference, std::string& out) const {
    std::string encoded;
    if (!Encode(reference, encoded) || encoded.empty()) return false;
    UrlHandle u(curl_url());
    // With a URL already in the handle, curl resolves the second against it: "c" on the path /x/y
    // gives /x/c.
    if (!u || curl_url_set(u.get(), CURLUPART_URL, m_text.c_str(), 0) != CURLUE_OK ||
        curl_url_set(u.get(), CURLUPART_URL, encoded.c_str(), 0) != CURLUE_OK)
        return false;
    HttpUrl resolved;
    if (!resolved.Parse(Part(u.get(), CURLUPART_URL))) return false;
    out = resolved.Text();
    return true;
}
