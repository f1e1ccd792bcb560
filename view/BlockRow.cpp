/*
 * Passes children, rows, line breaks and spacers on to the scroll box held as first child, so
 * content lands inside the block until EndBlock opens a plain row outside it.
 */
#include "view/BlockRow.h"

BlockRow::BlockRow(VekKIVEngine* engine) : FlowRow(engine) { SetRowKind(kBlock); }

BlockRow* BlockRow::Create(VekKIVEngine* engine) { return new BlockRow(engine); }

ScrollBox* BlockRow::Block() const { return dynamic_cast<ScrollBox*>(m_firstChild.Get()); }

int32_t BlockRow::AddChild(VekUCNode* node) {
    // The first child placed becomes the block.
    if (m_firstChild) return m_firstChild->AddChild(node);
    return FlowRow::AddChild(node);
}

FlowRow* BlockRow::NewRow(FlowRow* row) {
    if (ScrollBox* block = Block()) return block->NewRow(row);
    return FlowRow::NewRow(row);
}

FlowRow* BlockRow::LineBreak(int32_t height) {
    ScrollBox* block = Block();
    return block ? block->LineBreak(height) : nullptr;
}

VekUCPanel* BlockRow::AddSpacer(int32_t w, int32_t h) {
    ScrollBox* block = Block();
    return block ? block->AddSpacer(w, h) : nullptr;
}

void BlockRow::Reflow() {
    // The block goes first because the row then takes its height from the block's size.
    if (ScrollBox* block = Block()) block->Reflow();
    FlowRow::Reflow();
}

FlowRow* BlockRow::EndBlock() {
    if (ScrollBox* block = Block()) block->Reflow();
    Reflow();
    // The qualified call skips this class's override, which would put the new row inside the
    // block.
    return FlowRow::NewRow(nullptr);
}
