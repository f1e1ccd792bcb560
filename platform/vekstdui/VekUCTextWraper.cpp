/*
 * Cuts text into lines by adding up the font's advances from left to right. One template does the
 * work for wide and narrow text and yields only the offset past each line; the line-copying method
 * runs it first and then slices the text between neighbouring offsets. Without a font there are no
 * lines.
 */
#include "vekstdui/VekUCTextWraper.h"

#include <algorithm>

#include "zelcore/ZelFont.h"
#include "zelcore/ZelNarrowText.h"
#include "zelcore/ZelString.h"
#include "zelcore/ZelStrings.h"
#include "zelcore/ZelUtf16.h"

namespace {

// These overloads let the template pick the decoder by unit type; each moves i past the character
// it returns.
char32_t NextCodePoint(const char16_t* s, int32_t n, int32_t& i) { return zelNextCodePoint(s, n, i); }
char32_t NextCodePoint(const char* s, int32_t n, int32_t& i) { return ZelNarrowText::NextCodePoint(s, n, i); }

// One wrapping for wide and narrow text: the offsets count the text's units.
template <class Unit>
int32_t WrapToEnds(ZelFont* font, const Unit* s, int32_t n, std::vector<int32_t>& ends, int32_t width,
                   int32_t maxLines, int32_t* lastWidth) {
    ends.clear();
    int64_t lineWidth = 0;
    if (font) {
        int32_t start = 0;
        while (start < n && int32_t(ends.size()) < maxLines) {
            lineWidth = 0;
            int32_t lastBreak = -1;  // the end of the last run of spaces
            int64_t breakWidth = 0;  // the width up to lastBreak
            int32_t end = n;
            for (int32_t j = start; j < n;) {
                const Unit u = s[j];
                if (u == '\n') {
                    end = j + 1;
                    break;
                }
                // A space is added without a width test, so a run of them can pass the width. The
                // break point is set only behind the last space of the run.
                if (u == ' ') {
                    lineWidth += font->GetAdvance(uint32_t(u));
                    ++j;
                    if (j == n || s[j] != ' ') {
                        lastBreak = j;
                        breakWidth = lineWidth;
                    }
                    continue;
                }
                int32_t after = j;
                uint32_t cp = NextCodePoint(s, n, after);
                int32_t units = after - j;
                int32_t advance = font->GetAdvance(cp);
                // With advances of 6 and a width of 30, "abc defgh" overflows at e (36): the line
                // ends at offset 4 with width 24, and "defgh" is measured again from there and
                // fits exactly.
                if (lineWidth + advance > width) {
                    if (lastBreak > start) {
                        end = lastBreak;
                        lineWidth = breakWidth;
                    } else if (ends.empty()) {
                        // Possible only while ends is empty, so the same start is tried once more
                        // with cutting allowed.
                        end = start;  // the first word moves on whole
                        lineWidth = 0;
                    } else if (j > start) {
                        end = j;
                    } else {
                        // Not even one character fits; taking it anyway keeps end above start, so
                        // the loop moves on.
                        end = j + units;
                        lineWidth = advance;
                    }
                    break;
                }
                lineWidth += advance;
                j += units;
            }
            ends.push_back(end);
            start = end;
        }
    }
    if (lastWidth) *lastWidth = int32_t(std::min<int64_t>(lineWidth, INT32_MAX));
    return int32_t(ends.size());
}

}  // namespace

int32_t VekUCTextWraper::WrapTextToEnds(ZelFont* font, const char16_t* s, int32_t n, std::vector<int32_t>& ends,
                                        int32_t width, int32_t maxLines, int32_t* lastWidth) {
    return WrapToEnds(font, s, n, ends, width, maxLines, lastWidth);
}

int32_t VekUCTextWraper::WrapTextToEnds(ZelFont* font, const char* s, int32_t n, std::vector<int32_t>& ends,
                                        int32_t width, int32_t maxLines, int32_t* lastWidth) {
    return WrapToEnds(font, s, n, ends, width, maxLines, lastWidth);
}

int32_t VekUCTextWraper::WrapTextToLines(ZelFont* font, const ZelString& text, ZelStrings& lines, int32_t width,
                                         int32_t maxLines) {
    std::vector<int32_t> ends;
    const char16_t* s = text.GetBuffer();
    const int32_t count = WrapTextToEnds(font, s, text.GetLength(), ends, width, maxLines);
    // Room for exactly these lines: the list is kept, and most are short.
    lines.RemoveAll(count);
    lines.AddEmpty(count);
    for (int32_t i = 0; i < count; ++i) {
        // For ends 4 and 9 the second line starts at 4 and has 5 units.
        const int32_t start = i > 0 ? ends[size_t(i - 1)] : 0;
        lines.GetAt(i)->AssignN(ends[size_t(i)] - start, s + start);
    }
    return count;
}
