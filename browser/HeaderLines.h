#pragma once
#include "zelcore/ZelString.h"
#include "zelcore/ZelStrings.h"

// Header lines as a request record keeps them: one "Name: value" a string,
// without CR LF.
class HeaderLines {
public:
    // Appends every non-empty piece of text between CR LFs, the piece after
    // the last one included.
    static void AddFromText(const ZelString& text, ZelStrings& lines);
    // The lines, each followed by CR LF.
    static ZelString Join(const ZelStrings& lines);
    // The lines of a response header block: the status line dropped, then
    // every non-empty line that ends with CR LF (text after the last CR LF is
    // no line). A block without CR LF gives none.
    static void FromResponseBlock(const ZelString& block, ZelStrings& lines);
    // Index of the last line that starts with prefix, or -1.
    static int32_t FindLast(const ZelStrings& lines, const char16_t* prefix);
};
