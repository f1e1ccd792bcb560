#pragma once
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
    // The decoded copy of the length units of text.
    static ZelString Decoded(const char16_t* text, int32_t length);
};
