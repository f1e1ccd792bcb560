#pragma once
#include <cstdint>

#include "zelcore/ZelFArray.h"
#include "zelcore/ZelString.h"

// An owning list of strings on ZelFArray.
class ZelStrings : public ZelFArray {
public:
    ZelStrings() = default;
    ZelStrings(const ZelStrings& other);
    ~ZelStrings();
    ZelStrings& operator=(const ZelStrings& other);

    ZelString* GetAt(int32_t i) { return static_cast<ZelString*>(m_data) + i; }
    const ZelString* GetAt(int32_t i) const { return static_cast<const ZelString*>(m_data) + i; }
    // Appends a copy; returns its index.
    int32_t Add(const ZelString& s);
    // Appends n empty strings; returns the first new index.
    int32_t AddEmpty(int32_t n);
    void InsertEmpty(int32_t index, int32_t n);
    void RemoveAt(int32_t start, int32_t n);
    // Destroys every string: count 0, storage for capacity strings.
    void RemoveAll(int32_t capacity);
};
