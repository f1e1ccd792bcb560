#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class VekUCNode;

// The rows of a scroll box by their place in its stack, so that the row at
// a height is found by a binary search instead of a walk over the rows
// before it. Places are measured from the first row's top (the first row's
// y carries the scroll offset); each row starts where the heights of the
// rows before it end. The index is made again whenever the box's children
// change (links or sizes).
class RowIndex {
public:
    // Brings the index up to date with box's children; false when they are
    // not a plain stack (a child that is not a row, a row other than the
    // first moved off its place, a negative height), which the index cannot answer for.
    bool Refresh(VekUCNode& box);
    // The row whose band [top, top + height) holds y, or -1.
    int32_t RowAt(int64_t y) const;
    // The index of row, whose top is at y; -1 when it is not a row of the
    // index.
    int32_t IndexOf(const VekUCNode* row, int64_t y) const;
    VekUCNode* GetRow(int32_t index) const { return m_rows[std::size_t(index)]; }

private:
    const VekUCNode* m_box = nullptr;
    uint32_t m_generation = 0;
    bool m_stacked = false;
    std::vector<VekUCNode*> m_rows;
    std::vector<int64_t> m_tops;
};
