#pragma once
#include <vector>

#include "zelcore/ZelString.h"

// One piece of a cookie text between ";": "name=value", or a bare name.
struct CookieAttribute {
    ZelString name;
    ZelString value;
    bool hasValue = false;  // the piece held an "="

    // The pieces of text split at every ";", blanks stripped from both ends
    // of each (no blanks are stripped around the "="); empty pieces are
    // left out.
    static std::vector<CookieAttribute> Split(const ZelString& text);
};
