#pragma once
#include <cstdint>

#include "core/NameValuePair.h"
#include "core/TypedList.h"

// The page's variables and parameters.
class VarList : public TypedList<NameValuePair> {
public:
    // Index of the first pair named like pair (case-sensitive), or -1.
    int32_t Find(const NameValuePair& pair) const { return Find(pair.name); }
    int32_t Find(const ZelString& name) const {
        for (int32_t i = 0; i < GetCount(); ++i)
            if (GetAt(i).name == name) return i;
        return -1;
    }
};
