#pragma once
#include <cstdint>

#include "view/FlowRow.h"

// A row that holds one block node (a table) as its first child. While it
// is the last row of its container, what the container is given goes on
// into the block.
class BlockRow : public FlowRow {
public:
    static BlockRow* Create(VekKIVEngine* engine);

    void Releasei() override { delete this; }
    int32_t AddChild(VekUCNode* node) override;
    FlowRow* NewRow(FlowRow* row) override;
    FlowRow* LineBreak(int32_t height) override;
    VekUCPanel* AddSpacer(int32_t w, int32_t h) override;
    void Reflow() override;

    // Closes the block: reflows it and the row, then appends a plain row
    // and returns it.
    FlowRow* EndBlock();

private:
    explicit BlockRow(VekKIVEngine* engine);
    ~BlockRow() override = default;
    ScrollBox* Block() const;
};
