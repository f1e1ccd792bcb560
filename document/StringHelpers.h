#pragma once
#include <cstdint>

#include "zelcore/ZelString.h"

// String helpers of the markup code. Every search is exact and
// case-sensitive; positions count UTF-16 units.

// Index of the first (last) occurrence of pattern, or -1.
int32_t FindString(const ZelString& text, const ZelString& pattern);
int32_t ReverseFindString(const ZelString& text, const ZelString& pattern);
// backward 1: the last occurrence, -1 when it lies before start; otherwise
// the first occurrence at or after start. -1 when there is none.
int32_t FindFrom(const ZelString& text, const ZelString& pattern, int32_t start, int32_t backward);
// Replaces the first occurrence until none is left (a replacement may form
// a new occurrence with the text before or after it), in one pass. Returns
// the number of replacements, or -1, text unchanged, for an empty search or
// a replacement that holds the search (which would never end).
int32_t ReplaceAll(ZelString& text, const ZelString& search, const ZelString& replacement);
// Copies without leading, trailing or both spaces, tabs, CRs and LFs.
ZelString TrimLeft(const ZelString& text);
ZelString TrimRight(const ZelString& text);
ZelString Trim(const ZelString& text);
