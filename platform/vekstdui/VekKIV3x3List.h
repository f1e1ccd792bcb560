#pragma once
#include <cstdint>
#include <vector>

class VekKIV3x3Item;

// A list of 3x3 items by plain pointer: its owner holds the references.
class VekKIV3x3List {
public:
    // Returns the item's position.
    int32_t Add(VekKIV3x3Item* item);
    int32_t GetCount() const { return int32_t(m_items.size()); }
    // Null outside the list.
    VekKIV3x3Item* GetAt(int32_t position) const;
    // The first item with the id, or null / -1.
    VekKIV3x3Item* Find3x3(uint32_t id) const;
    int32_t Find3x3Index(uint32_t id) const;
    // Forgets every item and keeps room for capacity items.
    void Empty(int32_t capacity);

private:
    std::vector<VekKIV3x3Item*> m_items;
};
