#pragma once
#include <cstdint>

#include "view/ScrollBox.h"

// One line of inline nodes: placed left to right, wrapped into
// continuation rows, aligned by the row's layout. A row's vertical place
// is the sum of the heights of the rows before it plus the first row's y.
class FlowRow : public ScrollBox {
public:
    // Row kinds.
    static constexpr int32_t kPlain = 0;
    static constexpr int32_t kBreak = 1;
    static constexpr int32_t kParagraph = 2;
    static constexpr int32_t kBlock = 3;

    static FlowRow* Create(VekKIVEngine* engine);

    void Releasei() override { delete this; }
    int32_t AddChild(VekUCNode* node) override;
    void ClientToScreen(ZelPoint* point) override;
    void Paint() override {}
    // Aligns the children; acts only for a null node.
    int32_t ApplyLayout(VekUCNode* node, const VekKIVLayout& layout) override;

    void GetLayout(VekKIVLayout* out) override { *out = Layout(); }
    void SetLayout(const VekKIVLayout& layout) override;
    int32_t ApplyOwnLayout(VekUCNode* node) override { return ApplyLayout(node, Layout()); }
    void SetWrap(int32_t flag) override;
    int32_t GetWrap() override { return Wraps(); }
    void Reflow() override;
    int32_t AddInline(VekUCNode*) override { return 0; }
    FlowRow* NewRow(FlowRow* row) override;
    // (sum of the children's widths, largest child height).
    void GetContentSize(ZelPoint* out) override;

    // Kinds are the small codes above (kept to 16 bits).
    virtual void SetRowKind(int32_t kind);                    // 78
    virtual int32_t GetRowKind() { return Kind(); }           // 79
    ZelString GetDumpText() const override { return ZelString(u"kind ") + ZelString(Kind(), 1); }

protected:
    explicit FlowRow(VekKIVEngine* engine);
    ~FlowRow() override = default;

private:
    // The bits of m_derivedBits: the wrap flag, whether the layout is in the
    // side record, and three fields of two bits for a kind and alignments
    // of 0 to 3 (other kinds are in the side record, other layouts too).
    static constexpr uint8_t kWrapBit = 1;
    static constexpr uint8_t kSideLayoutBit = 2;
    static constexpr int kKindShift = 2;
    static constexpr int kHAlignShift = 4;
    static constexpr int kVAlignShift = 6;
    static constexpr LayoutBits kLayoutBits{kSideLayoutBit, kHAlignShift, kVAlignShift};

    bool Wraps() const { return (m_derivedBits & kWrapBit) != 0; }
    int32_t Kind() const;
    VekKIVLayout Layout() const { return PackedLayout(kLayoutBits); }
    // The sum of the children's widths, their largest height and how many
    // are that tall, and whether each child starts where the one before it
    // ends.
    struct Sums {
        int64_t width = 0;
        int32_t height = 0;
        int32_t tallest = 0;
        bool sideBySide = true;
    };
    Sums ChildSums() const;
    // The content width from the first and last child's places, which is
    // the sum of the widths while ChildrenSummed: the flag is set only
    // while the children stand side by side, and every move of a child is
    // this class's own (a uniform shift keeps them so).
    int64_t SummedWidth() const;
    // A new row set up to continue this one (same wrap and kind, and the
    // layout too for kinds other than plain).
    FlowRow* MakeContinuation();
    // Places node in the row at x = used.
    int32_t Attach(VekUCNode* node, int32_t used, const ZelPoint& rowSize);
    // Moves an overflowing node to the front of the next row of the same
    // kind, or to a new continuation row right after this one.
    void PushToNext(VekUCNode* node);
    // Pushes the last children on until the rest fits the row's width (or
    // narrows a single child to it).
    void PushOverflow();
    // ApplyLayout's work for a known content width; false when a shift
    // was cut to 32 bits, so that the children no longer stand side by side.
    bool Align(const VekKIVLayout& layout, int32_t contentWidth);
};
