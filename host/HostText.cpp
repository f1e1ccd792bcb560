#include "host/HostText.h"

#include <vector>

ZelString HostText::ToZel(const std::string& utf8) { return ZelString::FromUtf8String(utf8); }

std::string HostText::ToUtf8(const ZelString& s) { return s.ToUtf8String(); }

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
