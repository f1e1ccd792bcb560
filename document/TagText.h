#pragma once
#include <string_view>

// Reading a start tag's text, narrow (ZelNarrowText) or wide, as attributes
// rather than as characters.
class TagText {
public:
    // True when an attribute is named exactly name: outside quoted values,
    // after a blank, followed by a blank, "=", "/" or the end. "unchecked"
    // or a value "checked" does not count as "checked".
    static bool HasAttribute(std::string_view tagText, const char16_t* name);
    static bool HasAttribute(std::u16string_view tagText, const char16_t* name);
};
