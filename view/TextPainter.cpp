/*
 * Breaks text into lines that fit a measured width and draws broken text aligned or justified.
 * Wrapping yields a list of lines, and joining turns the list into one string where a wrapped
 * break is "\n" and a break from the source text becomes "\n\n", which drawing reads as a
 * paragraph end. The canvas, line gap and line height are set beforehand and serve the later
 * calls; wrapping to lines and drawing return -1 until there is a canvas.
 */
#include "view/TextPainter.h"

#include "zelcore/ZelCanvas.h"
#include "zelcore/ZelStrings.h"

namespace {

// Quotes count as part of a word, so "don't" offers no break at its apostrophe; a space or a comma
// does offer one.
bool IsWordUnit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'\'' ||
           c == u'"' || c >= 128;
}

char16_t At(const ZelString& s, int32_t i) { return *s.GetAt(i); }

int32_t CountSpaces(const ZelString& line) {
    int32_t n = 0;
    for (int32_t i = 1; i < line.GetLength(); ++i) n += At(line, i) == u' ';
    return n;
}

}  // namespace

int32_t TextPainter::WrapText(const ZelString& text, ZelString& out, int32_t width) {
    ZelStrings lines;
    WrapToLines(text, lines, width);
    return JoinLines(lines, out);
}

int32_t TextPainter::WrapToLines(const ZelString& text, ZelStrings& lines, int32_t width) {
    lines.RemoveAll(0);
    if (!m_canvas) return -1;
    if (Width(text) <= width) {
        SplitLines(text, lines);
        return 0;
    }
    auto add = [&](ZelString line, bool lineBreak) {
        TrimSpaces(line);
        // An empty source line is "\n" after trimming and becomes "\n\n" here, the form JoinLines
        // folds into one "\n".
        if (lineBreak) line += u'\n';
        lines.Add(line);
    };
    ZelString rest(text);
    while (!rest.IsEmpty()) {
        const int32_t n = rest.GetLength();
        int32_t b = 0;
        int32_t end = n;  // the whole rest, unless the scan ends the line sooner
        int32_t skip = 0;
        bool lineBreak = false;
        for (int32_t i = 0; i < n; ++i) {
            const char16_t c = At(rest, i);
            if (IsWordUnit(c)) {
                // Set before measuring, so that a unit from 128 on that reaches the width moves to
                // the next line itself.
                if (c >= 128) b = i;
                if (Width(rest.Left(i + 1)) < width) continue;
                // If "ab cd" reaches the width at "d", b is 2: the line is "ab" and the rest "
                // cd", whose space is trimmed later. With b at 0 there is no usable break, and the
                // cut after unit i takes at least one unit, so the outer loop advances.
                end = b != 0 ? b : i + 1;
                break;
            }
            if (c == u'\n') {
                end = i;
                skip = 1;
                lineBreak = true;
                break;
            }
            if (i == n - 1) break;
            b = i;
        }
        add(rest.Left(end), lineBreak);
        rest = rest.Mid(end + skip, n - end - skip);
    }
    return 0;
}

int32_t TextPainter::JoinLines(const ZelStrings& lines, ZelString& out) {
    out.Clear();
    for (int32_t i = 0; i < lines.GetCount(); ++i) {
        const ZelString& line = *lines.GetAt(i);
        // A line from a source break already ends in "\n", so "a\nb" comes out as "a\n\nb".
        out += line == u"\n\n" ? ZelString(u"\n") : line + u"\n";
    }
    if (!out.IsEmpty()) out = out.Left(out.GetLength() - 1);
    return lines.GetCount();
}

void TextPainter::SplitLines(const ZelString& text, ZelStrings& lines) {
    int32_t start = 0;
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        if (At(text, i) != u'\n') continue;
        lines.Add(text.Mid(start, i + 1 - start));
        start = i + 1;
    }
    // Text that ends in "\n" adds no empty line after it.
    if (start < text.GetLength()) lines.Add(text.Mid(start, text.GetLength() - start));
}

int32_t TextPainter::CountBreaks(const ZelString& text) {
    int32_t n = 0;
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        if (At(text, i) != u'\n') continue;
        ++n;
        if (i + 1 < text.GetLength() && At(text, i + 1) == u'\n') ++i;
    }
    return n;
}

void TextPainter::TrimSpaces(ZelString& line) {
    int32_t first = 0;
    int32_t last = line.GetLength();
    while (first < last && At(line, first) == u' ') ++first;
    while (last > first && At(line, last - 1) == u' ') --last;
    line = first < last ? line.Mid(first, last - first) : ZelString(u"\n");
}

int32_t TextPainter::DrawText(const ZelString& text, const ZelRect& rect, int32_t dy, int32_t dx, int32_t align,
                              bool justify, int32_t* bottom, int32_t* count) {
    if (!m_canvas) return -1;
    ZelRect saved;
    m_canvas->GetClip(&saved);
    // The clip's right and bottom are inclusive, the rectangle's are not.
    m_canvas->SetClipIn(ZelRect(rect.left, rect.top, rect.right - 1, rect.bottom - 1));
    const int32_t step = LineStep();
    int32_t y = dy + rect.top;
    int32_t lines = 0;
    const int32_t n = text.GetLength();
    for (int32_t start = 0; start < n;) {
        int32_t end = text.Find(u"\n", start);
        const bool last = end < 0;
        if (last) end = n;
        const ZelString line = text.Mid(start, end - start);
        start = end + 1;
        const bool paragraph = !last && start < n && At(text, start) == u'\n';
        ++lines;
        if (line.IsEmpty()) {
            y += m_lineGap + step;
            continue;
        }
        const int32_t width = Width(line);
        int32_t x = dx + rect.left;
        // With justify, a paragraph's last line stays at the left, as does a line without spaces
        // to widen, which keeps DrawJustified from dividing by zero.
        if (last || (justify && (paragraph || CountSpaces(line) == 0))) {
            // left-aligned
        } else if (justify) {
            DrawJustified(line, rect, x, y);
            // Marks the line as already drawn.
            x = INT32_MIN;
        } else if (align == kAlignRight) {
            x = rect.right + dx - width;
        } else if (align != kAlignLeft) {
            x = (rect.right - rect.left - width) / 2 + rect.left + dx;
        }
        if (x != INT32_MIN) m_canvas->DrawText(x, y, line);
        y += step;
        if (paragraph) {
            // Steps over the second "\n", which would otherwise count as an empty line.
            ++start;
            y += m_lineGap;
        }
    }
    if (bottom) *bottom = y;
    if (count) *count = lines;
    m_canvas->SetClip(saved);
    return 0;
}

void TextPainter::DrawJustified(const ZelString& line, const ZelRect& rect, int32_t x, int32_t y) {
    const int32_t spaces = CountSpaces(line);
    // The width left beside the words, shared among the spaces: 200 pixels, a line of 150 and
    // three spaces of 5 give (200 - 135) / 3 = 21, the remainder being dropped.
    const int32_t gap = (rect.right - rect.left - (Width(line) - spaces * Width(u" "))) / spaces;
    for (int32_t start = 0; start <= line.GetLength();) {
        int32_t end = line.Find(u" ", start);
        if (end < 0) end = line.GetLength();
        const ZelString word = line.Mid(start, end - start);
        if (!word.IsEmpty()) {
            m_canvas->DrawText(x, y, word);
            x += Width(word);
        }
        if (end < line.GetLength()) x += gap;
        start = end + 1;
    }
}

int32_t TextPainter::LineStep() {
    if (m_lineHeight != 0 || !m_canvas) return m_lineHeight;
    return m_canvas->GetTextSize(u"Jj").y;
}

int32_t TextPainter::Width(const ZelString& text) { return m_canvas ? m_canvas->GetTextSize(text).x : 0; }
