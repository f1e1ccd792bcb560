#include "support/TestSupport.h"

#include <vector>

std::string ToUtf8(const ZelString& s) {
    std::vector<char> buf(size_t(s.GetUtf8Length()) + 1);
    int n = s.ToUtf8(buf.data(), int32_t(buf.size()), false);
    return std::string(buf.data(), size_t(n));
}

ZelString Z(const std::string& utf8) {
    ZelString s;
    s.FromUtf8(utf8.data(), int32_t(utf8.size()));
    if (utf8.empty()) s.Clear();
    return s;
}

std::ostream& operator<<(std::ostream& os, const ZelString& s) { return os << '"' << ToUtf8(s) << '"'; }
