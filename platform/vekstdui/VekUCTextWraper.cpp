#include "vekstdui/VekUCTextWraper.h"

#include "zelcore/ZelFont.h"
#include "zelcore/ZelString.h"
#include "zelcore/ZelStrings.h"
#include "zelcore/ZelUtf16.h"

int32_t VekUCTextWraper::WrapTextToLines(ZelFont* font, const ZelString& text, ZelStrings& lines, int32_t width,
                                         int32_t maxLines) {
    lines.RemoveAll(0);
    if (!font) return 0;
    const char16_t* s = text.GetBuffer();
    const int32_t n = text.GetLength();
    int32_t start = 0;
    while (start < n && lines.GetCount() < maxLines) {
        int64_t lineWidth = 0;
        int32_t lastBreak = -1;  // the end of the last run of spaces
        int32_t end = n;
        for (int32_t j = start; j < n;) {
            char16_t u = s[j];
            if (u == u'\n') {
                end = j + 1;
                break;
            }
            if (u == u' ') {
                lineWidth += font->GetAdvance(u);
                ++j;
                if (j == n || s[j] != u' ') lastBreak = j;
                continue;
            }
            int32_t after = j;
            uint32_t cp = zelNextCodePoint(s, n, after);
            int32_t units = after - j;
            int32_t advance = font->GetAdvance(cp);
            if (lineWidth + advance > width) {
                if (lastBreak > start) end = lastBreak;
                else if (lines.GetCount() == 0) end = start;  // the first word moves on whole
                else end = j > start ? j : j + units;
                break;
            }
            lineWidth += advance;
            j += units;
        }
        lines.Add(text.Mid(start, end - start));
        start = end;
    }
    return lines.GetCount();
}
