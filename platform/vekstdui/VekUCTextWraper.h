#pragma once
#include <cstdint>
#include <vector>

class ZelFont;
class ZelString;
class ZelStrings;

// Word wrapping with a font's advances. The lines together hold exactly
// the characters of the text, in order:
// - lines break after a run of spaces, which stays at the end of its line
//   and may reach past the width;
// - a "\n" ends its line and stays as its last character;
// - when the first word does not fit the first line, that line is empty,
//   so a caller filling the rest of a row can move the word on;
// - a word wider than a whole line is cut at the last character that fits,
//   with at least one character (a surrogate pair is one) on each line.
// Every character is measured once, so the work is linear in the text.
class VekUCTextWraper {
public:
    // Replaces lines with the wrapped lines, at most maxLines of them;
    // returns their number.
    static int32_t WrapTextToLines(ZelFont* font, const ZelString& text, ZelStrings& lines, int32_t width,
                                   int32_t maxLines = INT32_MAX);
    // The same wrapping of the n units at s, without copying the lines:
    // replaces ends with the offset just past each line; returns their
    // number. lastWidth, when given, gets the width of the last line (0
    // without lines), as the font measures it.
    static int32_t WrapTextToEnds(ZelFont* font, const char16_t* s, int32_t n, std::vector<int32_t>& ends,
                                  int32_t width, int32_t maxLines = INT32_MAX, int32_t* lastWidth = nullptr);
    // The same for the n bytes of narrow text (ZelNarrowText) at s; the
    // offsets count bytes.
    static int32_t WrapTextToEnds(ZelFont* font, const char* s, int32_t n, std::vector<int32_t>& ends,
                                  int32_t width, int32_t maxLines = INT32_MAX, int32_t* lastWidth = nullptr);
};
