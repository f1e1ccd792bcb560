#pragma once
#include <string>

#include "zelcore/ZelLogText.h"
#include "zelcore/ZelString.h"

// Text between the host's UTF-8 side and the plug-in's UTF-16 strings.
class HostText {
public:
    static ZelString ToZel(const std::string& utf8);
    static std::string ToUtf8(const ZelString& s);
    // The text in double quotes for a log line, escaped as ZelLogText does,
    // so that one entry stays one line.
    static std::string Quote(const std::string& utf8) { return ZelLogText::Quote(utf8); }
    static std::string Quote(const ZelString& s) { return Quote(ToUtf8(s)); }
};
