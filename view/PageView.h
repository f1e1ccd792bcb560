#pragma once
#include <cstdint>
#include <vector>

#include "core/host/ShownPage.h"
#include "vekstdui/EditListener.h"
#include "vekstdui/VekUCEditBox.h"
#include "vekstdui/VekUCPanel.h"
#include "view/FocusEntry.h"
#include "view/FocusList.h"
#include "view/RowIndex.h"
#include "view/ScrollBox.h"
#include "zelcore/ZelRef.h"

class ElementInterface;
class ZelString;

// The scrolling surface of one document: the rows of its nodes, a list of
// focus entries through which the keys act, key, wheel and pen scrolling
// during which the focus follows the entries in view, a held-key repeat,
// focus frames around the focused entry and a tooltip.
class PageView : public ScrollBox, public EditListener, public ShownPage {
public:
    static constexpr int32_t kWheelStep = 12;
    static constexpr int32_t kKeyStep = 5;
    static constexpr uint32_t kRepeatDelay = 1100;
    static constexpr uint32_t kRepeatEvery = 50;
    // A stalled host gets at most this many repeats in one tick.
    static constexpr int32_t kMaxRepeatsPerTick = 8;

    static PageView* Create(VekKIVEngine* engine);

    void Free() override;
    void Releasei() override { delete this; }
    ZelCanvas* GetCanvas() override;
    void Draw() override;
    void Paint() override {}
    int32_t Update() override;
    bool TakesUpdates() const override { return true; }
    int32_t SendMsg(uint32_t msg, intptr_t p1, intptr_t p2) override;
    // Reflows the rows and tells the focused element again; keeps the
    // view's size.
    void Reflow() override;
    // The focus follows the scroll, then the rows move.
    int32_t OnCommand(int32_t commandId, intptr_t value, intptr_t extra) override;

    // Returns the entry's index; the first entry takes the focus silently.
    int32_t AddFocusEntry(VekUCNode* node, ElementInterface* element, VekUCNode* second, VekUCNode* third);
    // Focuses the entry whose first node is node and brings it into view;
    // the index, or the count when there is none.
    int32_t FocusNode(VekUCNode* node);
    // The index used, or -1 for an empty list or a negative index.
    int32_t SetFocusIndex(int32_t index);
    int32_t GetFocusIndex() const { return m_focus; }
    int32_t GetFocusCount() const { return m_focusList.GetCount(); }
    ElementInterface* GetFocusedElement() const;
    VekUCNode* GetFocusedNode() const;
    State GetShownState() const override;
    // Shows text in the tooltip box, or hides it for an empty text.
    int32_t ShowTip(const ZelString& text);
    void SetKeyScroll(int32_t flag) { m_keyScroll = flag ? 1 : 0; }
    void SetStyleFlag(int32_t flag) { m_styleFlag = flag; }
    // The page's background colour (0x00RRGGBB), painted under the rows
    // inside the bars; none until set.
    void SetBackgroundColor(uint32_t rgb);
    // The view's number among the live views (a SlotTable's), which a
    // SlotHandle keeps.
    uint16_t GetSlot() const { return m_slot; }

protected:
    explicit PageView(VekKIVEngine* engine);
    ~PageView() override;

private:
    // The focused entry, while ValidFocus.
    FocusEntry Focused() const { return m_focusList.GetAt(m_focus); }
    bool ValidFocus() const { return m_focus >= 0 && m_focus < m_focusList.GetCount(); }
    void MoveFocus(int32_t index);
    // Whether a point of the node, converted to the screen, lies in the
    // client area; an entry without nodes is never in view.
    bool NodePointInView(VekUCNode* node, int32_t x, int32_t y);
    bool CentreInView(VekUCNode* node);
    bool TopLeftInView(VekUCNode* node) { return NodePointInView(node, 0, 0); }
    bool BottomRightInView(VekUCNode* node);
    // The client area's top-left on screen.
    ZelPoint ClientOrigin();
    int32_t ClampScroll(int64_t v);
    void ApplyScroll(int32_t v);
    // Scrolls so that the node's top is at the client area's top.
    void BringIntoView(VekUCNode* node);
    int32_t NextEntry();
    void FitTipToText();
    void DrawFocusFrame(VekUCPanel* panel);
    void DrawTip();
    // HandleMsg of the focused entry's first node, held for the call.
    int32_t SendToFocused(uint32_t msg, intptr_t p1, intptr_t p2);
    // A pen press or release inside the client area: as SendMsg gives it to
    // the view and then to every row in turn until one answers, but only
    // the rows that can act on it are visited: the row under the pen and,
    // for a release, the rows of the nodes that may be pressed (every node
    // outside them sees nothing it would act on).
    int32_t SendPen(uint32_t msg, intptr_t p1, intptr_t p2, const ZelPoint& pen);
    // The first row after the one at index after that the pen can act on:
    // the row under it, or for a release one that holds a node that may be
    // pressed; -1 when none is left.
    int32_t NextRowForPen(uint32_t msg, const ZelPoint& pen, int32_t after);
    // The row of this view that holds node, or null.
    VekUCNode* RowOf(VekUCNode* node) const;
    // The index of the row of this view that holds node, or -1.
    int32_t RowIndexOf(VekUCNode* node);
    // Nodes that a press of the pen or a key may have left pressed; a pen
    // release anywhere reaches their rows too.
    void NoteMayBePressed(VekUCNode* node);
    void NoteNodesUnder(VekUCNode* row, const ZelPoint& pen);

    FocusList m_focusList;
    int32_t m_focus = -1;
    int32_t m_drawFrames = 1;
    uint32_t m_heldKey = 0;
    uint32_t m_repeatTime = 0;
    bool m_tipShown = false;
    uint32_t m_tipTime = 0;
    int32_t m_keyScroll = 1;
    int32_t m_styleFlag = 1;
    ZelRef<VekUCEditBox> m_tip;
    ZelRef<VekUCPanel> m_overFrame;
    ZelRef<VekUCPanel> m_underFrame;
    bool m_hasBackground = false;
    uint32_t m_background = 0;
    RowIndex m_rowIndex;
    std::vector<ZelRef<VekUCNode>> m_mayBePressed;
    uint16_t m_slot;
};
