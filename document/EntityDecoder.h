#pragma once
#include <cstdint>
#include <string_view>

#include "zelcore/ZelString.h"

// Replaces character references by characters, in three stages: six direct
// references (&lt; &gt; &amp; &acute; &quot; &nbsp;, in that order), 41 named
// references turned into numeric ones, then the numeric references. Each
// stage gives what replacing the first occurrence again and again, from the
// start of the text, would give (so "&amp;amp;" becomes "&" and "&amp;lt;"
// stays "&lt;"), but in one pass.
class EntityDecoder {
public:
    static void Decode(ZelString& text);
    // The length units of text decoded: text itself when nothing in it is
    // replaced, else a view of this thread's scratch, valid until the next
    // decoding on the thread (and never itself the text to decode).
    static std::u16string_view Decode(const char16_t* text, int32_t length);
    // The same for the length bytes of narrow text (ZelNarrowText) at text.
    static std::string_view Decode(const char* text, int32_t length);
};
