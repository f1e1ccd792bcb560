#pragma once
#include <string>

// Text shown on a line of a log or a dump, where a page's text must neither
// break the line nor reach the terminal as a control sequence.
class ZelLogText {
public:
    // utf8 in double quotes: quotes as \", line breaks as \n and \r, other
    // control characters (C0, DEL and the C1 range U+0080 to U+009F) as \xNN
    // per byte. Other text stays as it is.
    static std::string Quote(const std::string& utf8);
};
