#pragma once
#include <cstdint>

#include "vekstdui/VekKIVLayout.h"
#include "vekstdui/VekUCNode.h"
#include "vekstdui/VekUCScrollBar.h"
#include "zelcore/ZelRect.h"
#include "zelcore/ZelRef.h"

class BackgroundImage;
class FlowRow;
class VekUCPanel;
class ZelImage;

// A block container: a vertical stack of rows inside margins, scrolled by
// optional bars. The box's only child is the first row; the other rows are
// its siblings, and each row's place follows from the heights before it,
// so the first row's y carries the scroll offset of the whole stack. What
// most boxes (rows above all) never use, the bars, margins and scroll state,
// is kept in a side record made when first set.
class ScrollBox : public VekUCNode {
public:
    static ScrollBox* Create(VekKIVEngine* engine);

    void Free() override;
    void Releasei() override { delete this; }
    void ClientToScreen(ZelPoint* point) override;
    void SetSize(const ZelPoint& size) override;
    void DrawEx() override;
    void Paint() override;
    int32_t Update() override;
    int32_t HandleMsg(uint32_t msg, intptr_t p1, intptr_t p2) override;
    int32_t InClient(const ZelPoint& screen) override;

    virtual void GetLayout(VekKIVLayout* out);               // 57
    virtual void SetLayout(const VekKIVLayout&) {}           // 58
    virtual int32_t ApplyOwnLayout(VekUCNode*) { return 0; } // 59
    virtual void SetWrap(int32_t) {}                         // 60
    virtual int32_t GetWrap() { return 1; }                  // 61
    virtual void Reflow();                                   // 62
    // 0 when the last row placed the node.
    virtual int32_t AddInline(VekUCNode* node);              // 63
    virtual FlowRow* LineBreak(int32_t height);              // 64
    virtual VekUCPanel* AddSpacer(int32_t w, int32_t h);     // 65
    // Takes the row (or makes one for null) into the stack; returns it.
    virtual FlowRow* NewRow(FlowRow* row);                   // 66
    virtual void GetContentSize(ZelPoint* out);              // 67
    virtual void GetClientSize(ZelPoint* out);               // 68
    virtual void GetScrollPos(ZelPoint* out);                // 69
    virtual void SetScrollPos(const ZelPoint& pos);          // 70
    virtual void ShowHScrollBar(int32_t flag);               // 71
    virtual int32_t IsHScrollBarVisible();                   // 72
    virtual void ShowVScrollBar(int32_t flag);               // 73
    virtual int32_t IsVScrollBarVisible();                   // 74
    virtual void SetMargins(const ZelRect& margins);         // 75
    virtual void GetMargins(ZelRect* out);                   // 76
    virtual void UpdateScrollBars();                         // 77

    // Not a slot: the bars' commands. From the vertical bar: the stack
    // moves to y = -value. The horizontal bar reports with its own command
    // id and only records its position, since rows are never moved sideways.
    virtual int32_t OnCommand(int32_t commandId, intptr_t value, intptr_t extra);

    VekUCScrollBar* GetVScrollBar() const;

    // Converts a point of the content (a row's) to the screen: always
    // shifted by the left and top margins, unlike ClientToScreen, which
    // leaves points past the right or bottom margin alone (those of the
    // bars, but also content scrolled below the view).
    virtual void ContentToScreen(ZelPoint* point);

protected:
    explicit ScrollBox(VekKIVEngine* engine);
    ~ScrollBox() override = default;

    // Each row's reflow, in order; returns the content size after them, as
    // this class's GetContentSize gives it, taken in the same walk.
    ZelPoint ReflowRows();
    // UpdateScrollBars for a content size already known.
    void FitBarsTo(const ZelPoint& contentSize);
    // The box's base conversion (position and parents, no margins).
    ZelPoint BaseOrigin();
    // What DrawEx draws inside the client area: the rows in order.
    virtual void DrawContent();
    // Paints the visible bars, horizontal first.
    void PaintBars();
    // Shows or hides a bar, creating it from its frame on the first show;
    // returns the bar's extent across its direction when its visibility
    // changed (0 otherwise), negative when it was hidden.
    int32_t ShowBar(ZelRef<VekUCScrollBar>& bar, int32_t frameKey, int32_t flag, bool vertical);
    static bool BarVisible(const VekUCScrollBar* bar);

    // The side record's fields; without one, no bars and all zero.
    VekUCScrollBar* HBar() const;
    VekUCScrollBar* VBar() const { return GetVScrollBar(); }
    const ZelRect& Margins() const;
    ZelPoint ScrollPos() const;
    // The content size as of the last UpdateScrollBars; kept only by boxes
    // that have the side record by then (see KeepScrollState).
    ZelPoint ContentSize() const;
    // Makes the side record now, for a box that scrolls whether or not it
    // shows bars.
    void KeepScrollState();
    // Fields of two bits in m_derivedBits, at shift.
    int32_t DerivedField(int shift) const { return (m_derivedBits >> shift) & 3; }
    void SetDerivedField(int shift, int32_t value) {
        m_derivedBits = uint8_t((m_derivedBits & ~(3 << shift)) | (value << shift));
    }
    // Where a box keeps its layout: the alignments in the fields at hShift
    // and vShift while the layout is small (alignments of 0 to 3, no
    // offset), else in the side record, which sideBit of m_derivedBits tells.
    struct LayoutBits {
        uint8_t sideBit;
        int hShift;
        int vShift;
    };
    VekKIVLayout PackedLayout(const LayoutBits& bits) const;
    void PackLayout(const LayoutBits& bits, const VekKIVLayout& layout);
    // A picture drawn over the box (a table row's or cell's): null until
    // BackgroundImage makes it.
    BackgroundImage* SideImage() const;
    ZelImage* BackgroundImageOf();
    // Likewise a row's kind (null for none; setting null drops it).
    const int16_t* SideRowKind() const;
    void SetSideRowKind(const int16_t* kind);

private:
    struct Side;
    Side* GetSide() const;
    Side& MakeSide();
};
