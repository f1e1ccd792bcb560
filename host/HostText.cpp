/*
 * Converts through ZelString's own UTF-8 functions and keeps no state.
 */
#include "host/HostText.h"

ZelString HostText::ToZel(const std::string& utf8) { return ZelString::FromUtf8String(utf8); }

std::string HostText::ToUtf8(const ZelString& s) { return s.ToUtf8String(); }
