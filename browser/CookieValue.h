#pragma once
#include "core/TypedList.h"
#include "zelcore/ZelString.h"

// A cookie's name and value, as the cookie store lists them for the host.
struct CookieValue {
    ZelString name;
    ZelString value;
};

using CookieValueList = TypedList<CookieValue>;
