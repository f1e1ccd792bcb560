#pragma once
#include <cstdint>

#include "document/Element.h"

class BlockPainter;
class CustomDrawNode;

// A rectangle of the page that the host draws ("csmblock"): the host names
// the painter of the block's number, and a node of the tag's size hands it
// its painting and ticks; "actblock=1" makes it a focus entry.
class BlockElement : public Element {
public:
    static Element* Create();

    void Free() override;
    VekUCNode* GetNode() override;
    int32_t ParseTag(const Markup& markup) override;

private:
    BlockElement() { m_kind = KIND_BLOCK; }
    ~BlockElement() override = default;

    BlockPainter* m_painter = nullptr;  // the host's
    CustomDrawNode* m_node = nullptr;   // the row's
    uint32_t m_block = 0;
};
