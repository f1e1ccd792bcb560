#pragma once
#include <cstdint>

#include "zelcore/ZelRect.h"
#include "zelcore/ZelString.h"

class ZelCanvas;
class ZelStrings;

// Wraps text to a width and draws it line by line into a rectangle of a
// canvas: left, right or centred, or justified. "\n" breaks a line, "\n\n"
// a paragraph (one line gap more). Keeps no text of its own.
class TextPainter {
public:
    static constexpr int32_t kAlignLeft = 1;
    static constexpr int32_t kAlignRight = 2;
    static constexpr int32_t kAlignCentre = 0;

    void SetCanvas(ZelCanvas* canvas) { m_canvas = canvas; }
    void SetLineGap(int32_t gap) { m_lineGap = gap; }
    // 0: the height the canvas measures for "Jj".
    void SetLineHeight(int32_t height) { m_lineHeight = height; }

    // WrapToLines, then JoinLines; the number of lines.
    int32_t WrapText(const ZelString& text, ZelString& out, int32_t width);
    // Lines no wider than width, broken at spaces and punctuation, between
    // any two characters from 128 on, and inside a word only where it
    // cannot fit; -1 without a canvas.
    int32_t WrapToLines(const ZelString& text, ZelStrings& lines, int32_t width);
    // The lines joined by "\n" (a paragraph line "\n\n" gives one); their
    // number.
    static int32_t JoinLines(const ZelStrings& lines, ZelString& out);
    // A line at every "\n", which it keeps.
    static void SplitLines(const ZelString& text, ZelStrings& lines);
    // "\n" and "\n\n" both count once.
    static int32_t CountBreaks(const ZelString& text);
    int32_t GetTextHeight(const ZelString& text) { return CountBreaks(text) * LineStep(); }
    // Leading and trailing spaces off; a line left empty becomes "\n".
    static void TrimSpaces(ZelString& line);
    // Draws the text's lines from (rect.left + dx, rect.top + dy) inside
    // rect (right and bottom exclusive); bottom and count (when given) get
    // the final y and the number of lines. -1 without a canvas.
    int32_t DrawText(const ZelString& text, const ZelRect& rect, int32_t dy, int32_t dx, int32_t align, bool justify,
                     int32_t* bottom, int32_t* count);

private:
    int32_t LineStep();
    int32_t Width(const ZelString& text);
    void DrawJustified(const ZelString& line, const ZelRect& rect, int32_t x, int32_t y);

    ZelCanvas* m_canvas = nullptr;  // not owned
    int32_t m_lineGap = 0;
    int32_t m_lineHeight = 0;
};
