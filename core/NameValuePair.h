/*
 * Pairs two strings; the explicit constructor keeps a lone ZelString from silently becoming a
 * pair.
 */
#pragma once
#include "zelcore/ZelString.h"

struct NameValuePair {
    ZelString name;
    ZelString value;

    NameValuePair() = default;
    explicit NameValuePair(const ZelString& n) : name(n) {}
    NameValuePair(const ZelString& n, const ZelString& v) : name(n), value(v) {}
};
