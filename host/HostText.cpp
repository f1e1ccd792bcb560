#include "host/HostText.h"

#include <vector>

ZelString HostText::ToZel(const std::string& utf8) {
    ZelString s;
    if (!utf8.empty()) s.FromUtf8(utf8.data(), int32_t(utf8.size()));
    return s;
}

std::string HostText::ToUtf8(const ZelString& s) {
    std::vector<char> buf(size_t(s.GetUtf8Length()) + 1);
    int32_t n = s.ToUtf8(buf.data(), int32_t(buf.size()), false);
    return std::string(buf.data(), size_t(n));
}

std::string HostText::Quote(const std::string& utf8) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out = "\"";
    for (unsigned char c : utf8) {
        if (c == '"') out += "\\\"";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += kDigits[c >> 4];
            out += kDigits[c & 15];
        } else out += char(c);
    }
    return out + "\"";
}
