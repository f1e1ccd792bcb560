/*
 * Escapes text byte by byte into one quoted line. Backslashes pass unchanged, so the result is for
 * reading and cannot be reliably turned back.
 */
#include "zelcore/ZelLogText.h"

namespace {

void AppendByte(std::string& out, unsigned char c) {
    static const char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
}

}  // namespace

std::string ZelLogText::Quote(const std::string& utf8) {
    std::string out = "\"";
    for (size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = utf8[i];
        if (c == '"') out += "\\\"";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c < 0x20 || c == 0x7F) AppendByte(out, c);
        else if (c == 0xC2 && i + 1 < utf8.size() && (unsigned char)utf8[i + 1] <= 0x9F &&
                 (unsigned char)utf8[i + 1] >= 0x80) {
            // A C1 control (U+0080 to U+009F): terminals take some as
            // sequence starters.
            AppendByte(out, c);
            // Consumes the second byte as well: C2 9B becomes \xc2\x9b, while C2 A9 is a printable
            // character and passes through unchanged.
            AppendByte(out, (unsigned char)utf8[++i]);
        } else out += char(c);
    }
    return out + "\"";
}
