#include "document/TagText.h"

#include "zelcore/ZelTextUtil.h"

namespace {
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
}  // namespace

bool TagText::HasAttribute(std::u16string_view tagText, const char16_t* name) {
    const char16_t* text = tagText.data();
    const int32_t length = int32_t(tagText.size());
    const int32_t n = ZelTextUtil::Strlen(name);
    char16_t quote = 0;
    bool afterEquals = false;
    for (int32_t i = 0; i < length; ++i) {
        char16_t c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            if (afterEquals) quote = c;
            afterEquals = false;
            continue;
        }
        if (c == u'=') {
            afterEquals = true;
            continue;
        }
        if (IsBlank(c)) continue;
        // The start of a word: a name, or an unquoted value after "=".
        int32_t end = i;
        while (end < length && !IsBlank(text[end]) && text[end] != u'=') ++end;
        bool isName = !afterEquals && i > 0 && IsBlank(text[i - 1]);
        int32_t wordLength = end - i;
        if (isName && wordLength >= n && (wordLength == n || text[i + n] == u'/')) {
            bool same = true;
            for (int32_t k = 0; k < n && same; ++k) same = text[i + k] == name[k];
            if (same) return true;
        }
        afterEquals = false;
        i = end - 1;
    }
    return false;
}
