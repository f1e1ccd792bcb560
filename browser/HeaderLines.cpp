/*
 * Converts between header text with CR LF line ends and lists of single lines, and searches such
 * lists from the end.
 */
#include "browser/HeaderLines.h"

#include "zelcore/ZelTextUtil.h"

// Text after the last CR LF still counts as a line; empty lines are dropped.
void HeaderLines::AddFromText(const ZelString& text, ZelStrings& lines) {
    const char16_t* t = text.GetBuffer();
    int32_t start = 0;
    for (;;) {
        int32_t end = text.Find(u"\r\n", start);
        int32_t stop = end < 0 ? text.GetLength() : end;
        if (stop > start) lines.Add(ZelString(t + start, stop - start));
        if (end < 0) return;
        start = end + 2;
    }
}

ZelString HeaderLines::Join(const ZelStrings& lines) {
    ZelString out;
    for (int32_t i = 0; i < lines.GetCount(); ++i) {
        out += *lines.GetAt(i);
        out += u"\r\n";
    }
    return out;
}

// Skips the first line, the status line of a response, and drops a tail without CR LF:
// "a\r\nb\r\nc" adds only b.
void HeaderLines::FromResponseBlock(const ZelString& block, ZelStrings& lines) {
    const char16_t* t = block.GetBuffer();
    int32_t start = block.Find(u"\r\n");
    if (start < 0) return;
    for (start += 2;;) {
        int32_t end = block.Find(u"\r\n", start);
        if (end < 0) return;
        if (end > start) lines.Add(ZelString(t + start, end - start));
        start = end + 2;
    }
}

int32_t HeaderLines::FindLast(const ZelStrings& lines, const char16_t* prefix) {
    int32_t n = ZelTextUtil::Strlen(prefix);
    // Going backwards makes the latest of several matching lines win.
    for (int32_t i = lines.GetCount() - 1; i >= 0; --i) {
        const ZelString& line = *lines.GetAt(i);
        if (line.GetLength() >= n && ZelTextUtil::Strncmp(line.GetBuffer(), prefix, n) == 0) return i;
    }
    return -1;
}
