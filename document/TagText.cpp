/*
 * Tests whether a start tag carries an attribute by walking its text word by word, one template
 * serving both widths. Two values steer the walk: the quote still open, whose content is skipped,
 * and whether "=" came last, which makes the next word a value.
 */
#include "document/TagText.h"

#include "zelcore/ZelTextUtil.h"

namespace {

template <class Unit>
bool IsBlank(Unit c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The reading for narrow and wide tags alike.
template <class Unit>
bool HasAttributeIn(std::basic_string_view<Unit> tagText, const char16_t* name) {
    const Unit* text = tagText.data();
    const int32_t length = int32_t(tagText.size());
    const int32_t n = ZelTextUtil::Strlen(name);
    Unit quote = 0;
    bool afterEquals = false;
    for (int32_t i = 0; i < length; ++i) {
        const Unit c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            if (afterEquals) quote = c;
            afterEquals = false;
            continue;
        }
        if (c == '=') {
            afterEquals = true;
            continue;
        }
        if (IsBlank(c)) continue;
        // The start of a word: a name, or an unquoted value after "=".
        int32_t end = i;
        while (end < length && !IsBlank(text[end]) && text[end] != '=') ++end;
        bool isName = !afterEquals && i > 0 && IsBlank(text[i - 1]);
        int32_t wordLength = end - i;
        // A word may run through "/". For "checked" (n is 7), "checked/" passes because its eighth
        // unit is "/", while "unchecked" has "e" there and fails.
        if (isName && wordLength >= n && (wordLength == n || text[i + n] == '/')) {
            bool same = true;
            for (int32_t k = 0; k < n && same; ++k) same = char32_t(text[i + k]) == name[k];
            if (same) return true;
        }
        afterEquals = false;
        // The loop's own step then lands on the blank or "=" that ended the word.
        i = end - 1;
    }
    return false;
}

}  // namespace

bool TagText::HasAttribute(std::string_view tagText, const char16_t* name) { return HasAttributeIn(tagText, name); }

bool TagText::HasAttribute(std::u16string_view tagText, const char16_t* name) { return HasAttributeIn(tagText, name); }
