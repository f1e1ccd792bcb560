#pragma once
#include <cstdint>

#include "view/ChunkedList.h"
#include "view/FocusEntry.h"

// The focus entries of a page, in the order they were added. Most entries
// have one node: each keeps its element and first node, and the few with a
// second or third node keep those in a list beside, found by the entry's
// index.
class FocusList {
public:
    // Returns the entry's index.
    int32_t Add(const FocusEntry& entry);
    int32_t GetCount() const { return m_heads.GetCount(); }
    FocusEntry GetAt(int32_t i) const;
    // GetAt(i).element, without the search for the other nodes.
    ElementInterface* GetElement(int32_t i) const { return m_heads.GetAt(i).element; }
    // GetAt(i).GetFirstNode(), without the search for the other nodes when
    // the entry's own is set.
    VekUCNode* GetFirstNode(int32_t i) const {
        VekUCNode* node = m_heads.GetAt(i).node;
        return node ? node : GetAt(i).GetFirstNode();
    }
    void Clear();

private:
    struct Head {
        ElementInterface* element = nullptr;
        VekUCNode* node = nullptr;
    };
    struct Tail {
        int32_t index = 0;
        VekUCNode* second = nullptr;
        VekUCNode* third = nullptr;
    };
    // The tail of entry i, or null.
    const Tail* FindTail(int32_t i) const;

    ChunkedList<Head, 256> m_heads;
    // By index, as entries are only added at the end.
    ChunkedList<Tail, 64> m_tails;
};
