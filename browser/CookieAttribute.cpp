/*
 * Cuts a cookie text at each ";" in one pass and divides a piece at its first "=", so "a=b=c"
 * gives the name a and the value b=c.
 */
#include "browser/CookieAttribute.h"

std::vector<CookieAttribute> CookieAttribute::Split(const ZelString& text) {
    std::vector<CookieAttribute> pieces;
    const char16_t* s = text.GetBuffer();
    int32_t len = text.GetLength();
    // The last piece ends at len, which moves start to len + 1 and stops the loop.
    for (int32_t start = 0; start <= len;) {
        int32_t end = start;
        while (end < len && s[end] != u';') ++end;
        int32_t a = start, b = end;
        while (a < b && s[a] == u' ') ++a;
        while (b > a && s[b - 1] == u' ') --b;
        if (a < b) {
            ZelString piece(s + a, b - a);
            CookieAttribute attribute;
            int32_t eq = piece.Find(u"=");
            attribute.hasValue = eq >= 0;
            attribute.name = eq >= 0 ? piece.Left(eq) : piece;
            if (eq >= 0) attribute.value = piece.Mid(eq + 1, ZelString::kRest);
            pieces.push_back(std::move(attribute));
        }
        start = end + 1;
    }
    return pieces;
}
