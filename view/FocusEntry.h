#pragma once
#include "vekstdui/VekUCNode.h"

class ElementInterface;

// One focusable thing of a page: its element and up to three nodes that
// show it. The entry owns nothing.
struct FocusEntry {
    ElementInterface* element = nullptr;
    VekUCNode* node = nullptr;
    VekUCNode* second = nullptr;
    VekUCNode* third = nullptr;

    VekUCNode* GetFirstNode() const { return node ? node : second ? second : third; }
    VekUCNode* GetLastNode() const { return third ? third : second ? second : node; }
};
