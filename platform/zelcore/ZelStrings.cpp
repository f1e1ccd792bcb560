/*
 * Keeps ZelString objects in array storage that is handled by element size alone, so strings are
 * constructed in place when slots are added and destroyed by hand before slots go.
 */
#include "zelcore/ZelStrings.h"

#include <new>

namespace {
constexpr int32_t kSize = sizeof(ZelString);
}

ZelStrings::ZelStrings(const ZelStrings& other) : ZelFArray() { *this = other; }

ZelStrings::~ZelStrings() { RemoveAll(0); }

ZelStrings& ZelStrings::operator=(const ZelStrings& other) {
    if (this == &other) return *this;
    RemoveAll(other.GetCount());
    AddEmpty(other.GetCount());
    // AddEmpty has already constructed the targets, which assignment needs.
    for (int32_t i = 0; i < other.GetCount(); ++i) *GetAt(i) = *other.GetAt(i);
    return *this;
}

int32_t ZelStrings::Add(const ZelString& s) {
    // s may be one of our own strings: copy it before the storage moves.
    ZelString copy(s);
    int32_t i = AddEmpty(1);
    *GetAt(i) = static_cast<ZelString&&>(copy);
    return i;
}

int32_t ZelStrings::AddEmpty(int32_t n) {
    int32_t first = Grow(n, kSize);
    for (int32_t i = first; i < first + n; ++i) new (GetAt(i)) ZelString();
    return first;
}

void ZelStrings::InsertEmpty(int32_t index, int32_t n) {
    InsertGap(index, n, kSize);
    // The slots opened by the gap hold no live strings until they are constructed here.
    for (int32_t i = index; i < index + n; ++i) new (GetAt(i)) ZelString();
}

void ZelStrings::RemoveAt(int32_t start, int32_t n) {
    // The destructors must run before Remove closes the gap, or the strings' own storage would
    // leak.
    for (int32_t i = start; i < start + n; ++i) GetAt(i)->~ZelString();
    Remove(start, n, kSize);
}

void ZelStrings::RemoveAll(int32_t capacity) {
    for (int32_t i = 0; i < m_count; ++i) GetAt(i)->~ZelString();
    Reset(kSize, capacity);
}
