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

    // Kinds are the small codes above.
    virtual void SetRowKind(int32_t kind) { m_kind = int16_t(kind); }  // 78
    virtual int32_t GetRowKind() { return m_kind; }           // 79
    ZelString GetDumpText() const override { return ZelString(u"kind ") + ZelString(m_kind, 1); }

protected:
    explicit FlowRow(VekKIVEngine* engine);
    ~FlowRow() override = default;

private:
    // The bits of m_derivedBits.
    static constexpr uint8_t kWrapBit = 1;
    static constexpr uint8_t kSideLayoutBit = 2;  // the layout is in the side record

    bool Wraps() const { return (m_derivedBits & kWrapBit) != 0; }
    VekKIVLayout Layout() const;
    // A new row set up to continue this one (same wrap and kind, and the
    // layout too for kinds other than plain).
    FlowRow* MakeContinuation();
    // Places node in the row at x = used.
    int32_t Attach(VekUCNode* node, int32_t used, const ZelPoint& rowSize);
    // Moves an overflowing node to the front of the next row of the same
    // kind, or to a new continuation row right after this one.
    void PushToNext(VekUCNode* node);
    // The heights of the rows before this one, cached against the
    // container's child generation.
    int64_t StackOffset();

    // The child generation no sums were taken at: they are taken on first use.
    static constexpr uint32_t kNoGeneration = UINT32_MAX;

    // Ordered so that nothing is padded.
    // The sums of the children at m_contentGeneration.
    int64_t m_contentWidth = 0;
    // The stack offset as of the container's child generation
    // m_stackGeneration (a generation names one container at one time).
    int64_t m_stackOffset = 0;
    uint32_t m_contentGeneration = kNoGeneration;
    uint32_t m_stackGeneration = 0;
    int32_t m_contentHeight = 0;
    int16_t m_kind = kPlain;
    // The layout's alignments; its point is 0 (else it is in the side record).
    int8_t m_hAlign = 0;
    int8_t m_vAlign = 1;
};
