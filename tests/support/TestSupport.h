#pragma once
#include <ostream>
#include <string>

#include "zelcore/ZelString.h"

// Printing and conversions that make test failures readable.
std::string ToUtf8(const ZelString& s);
ZelString Z(const std::string& utf8);
std::ostream& operator<<(std::ostream& os, const ZelString& s);
