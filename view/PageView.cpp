/*
 * Scrolls a document's rows and steers messages, focus and drawing through them. SendMsg is the
 * way in: pen presses and releases reach the rows through SendPen, the wheel and the up and down
 * keys scroll, and messages left over go to the focused entry's node while its centre is in view.
 * Scrolling has two paths: ApplyScroll goes through OnCommand, which lets the focus follow, while
 * BringIntoView calls the base directly and leaves the focus alone. Update replays a held key
 * through SendMsg, and Draw paints the rows between the two focus frames.
 */
#include "view/PageView.h"

#include <algorithm>
#include <utility>

#include "core/host/EventCodes.h"
#include "core/host/SkinFrames.h"
#include "document/ElementInterface.h"
#include "vekstdui/SlotTable.h"
#include "vekstdui/VekKIV3x3Item.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekUCEditBox.h"
#include "vekstdui/VekUCMessages.h"
#include "vekstdui/VekUCPanel.h"
#include "vekstdui/VekUCScrollBar.h"
#include "view/Geometry.h"
#include "zelcore/ZelOSUtil.h"
#include "zelcore/ZelCanvas.h"
#include "zelcore/ZelFont.h"

namespace {
// The signed difference holds across the timer's wrap: from 0xFFFFFFF0 to 0x10 it gives 32. The
// two times must lie less than 2^31 ms apart.
int32_t Elapsed(uint32_t now, uint32_t then) { return int32_t(now - then); }

// Blanks at a line's end would widen the measured tip. A text of blanks alone comes back empty, as
// n stops at 0.
ZelString TrimTrailingBlanks(const ZelString& s) {
    int32_t n = s.GetLength();
    while (n > 0 && (*s.GetAt(n - 1) == u' ' || *s.GetAt(n - 1) == u'\n' || *s.GetAt(n - 1) == u'\t')) --n;
    return s.Left(n);
}
}  // namespace

PageView::PageView(VekKIVEngine* engine) : ScrollBox(engine), m_slot(SlotTable<PageView>::Process().Add(this)) {
    KeepScrollState();
    if (!engine) return;
    if (VekKIVFrame* frame = engine->FindFrameByKey(FRAME_TOOLTIP)) {
        m_tip = ZelRef<VekUCEditBox>::Adopt(VekUCEditBox::Create(engine, frame));
        m_tip->SetParent(this);
        m_tip->SetVisible(0);
        // Unlike a field, the tip is drawn with its skin item too.
        m_tip->SetMode(kMode3x3);
    }
    // Either frame may be missing from the skin; its panel then stays null and DrawFocusFrame
    // skips it.
    for (auto [key, panel] : {std::pair{FRAME_FOCUS_OVER, &m_overFrame}, std::pair{FRAME_FOCUS_UNDER, &m_underFrame}}) {
        VekKIVFrame* frame = engine->FindFrameByKey(key);
        if (!frame) continue;
        *panel = ZelRef<VekUCPanel>::Adopt(VekUCPanel::Create(engine, frame));
        (*panel)->SetParent(this);
        (*panel)->SetVisible(1);
        (*panel)->SetEnabled(1);
        (*panel)->SetMode(kMode3x3);
    }
}

PageView* PageView::Create(VekKIVEngine* engine) { return new PageView(engine); }

// Giving up the slot is what makes a PageViewHandle to this view read as null from here on.
PageView::~PageView() { SlotTable<PageView>::Process().Remove(m_slot); }

void PageView::Free() {
    m_tip.Reset();
    m_overFrame.Reset();
    m_underFrame.Reset();
    m_mayBePressed.clear();
    // The large lists go before the many small nodes: the C allocator
    // merges every small chunk freed so far when a large one comes back.
    m_focusList.Clear();
    // With the list empty, -1 keeps ValidFocus false, so nothing reaches an entry while the base
    // frees the rest.
    m_focus = -1;
    m_rowIndex = RowIndex();
    ScrollBox::Free();
}

ZelCanvas* PageView::GetCanvas() { return GetEngine() ? GetEngine()->GetCanvas() : nullptr; }

void PageView::SetBackgroundColor(uint32_t rgb) {
    // A flag of its own is needed because black is 0, the same value as a colour never set.
    m_hasBackground = true;
    m_background = rgb;
}

// Focus.

ElementInterface* PageView::GetFocusedElement() const { return ValidFocus() ? m_focusList.GetElement(m_focus) : nullptr; }

VekUCNode* PageView::GetFocusedNode() const { return ValidFocus() ? m_focusList.GetFirstNode(m_focus) : nullptr; }

ShownPage::State PageView::GetShownState() const {
    State state;
    state.focusIndex = m_focus;
    state.focusCount = GetFocusCount();
    state.focusedNode = GetFocusedNode();
    state.scroll = ScrollPos();
    return state;
}

int32_t PageView::AddFocusEntry(VekUCNode* node, ElementInterface* element, VekUCNode* second, VekUCNode* third) {
    int32_t i = m_focusList.Add(FocusEntry{element, node, second, third});
    // No EVT_FOCUS_IN is sent here; the element hears of its focus at the next Reflow, if the
    // entry still has it.
    if (i == 0) m_focus = 0;
    return i;
}

// The old element hears EVT_FOCUS_OUT while m_focus still names it, and the new one EVT_FOCUS_IN
// once m_focus has changed. An index outside the list leaves no focus and sends no second event.
// Nothing is scrolled here.
void PageView::MoveFocus(int32_t index) {
    if (ElementInterface* element = GetFocusedElement()) element->HandleEvent(EVT_FOCUS_OUT, nullptr);
    m_focus = index;
    if (ElementInterface* element = GetFocusedElement()) element->HandleEvent(EVT_FOCUS_IN, nullptr);
}

bool PageView::NodePointInView(VekUCNode* node, int32_t x, int32_t y) {
    if (!node) return false;
    ZelPoint p(x, y);
    node->ClientToScreen(&p);
    return ScrollBox::InClient(p);
}

bool PageView::CentreInView(VekUCNode* node) {
    if (!node) return false;
    ZelPoint s = node->GetSize();
    return NodePointInView(node, s.x >> 1, s.y >> 1);
}

bool PageView::BottomRightInView(VekUCNode* node) {
    if (!node) return false;
    ZelPoint s = node->GetSize();
    // The last pixel inside the node is tested: a size of 100 by 20 gives the point (99, 19).
    return NodePointInView(node, s.x - 1, s.y - 1);
}

ZelPoint PageView::ClientOrigin() {
    ZelPoint o = BaseOrigin();
    return ZelPoint(o.x + Margins().left, o.y + Margins().top);
}

// A node that no entry starts with is still scrolled into view, though the focus stays. A null
// node matches the first entry without nodes, which takes the focus without any scrolling.
int32_t PageView::FocusNode(VekUCNode* node) {
    int32_t count = m_focusList.GetCount();
    int32_t found = count;
    for (int32_t i = 0; i < count; ++i) {
        if (m_focusList.GetFirstNode(i) == node) {
            found = i;
            break;
        }
    }
    if (found < count && found != m_focus) MoveFocus(found);
    if (found < count && CentreInView(node)) return found;
    if (node) BringIntoView(node);
    return found;
}

int32_t PageView::SetFocusIndex(int32_t index) {
    int32_t count = m_focusList.GetCount();
    if (count == 0 || index < 0) return -1;
    // An index past the end means the last entry: 9 in a list of 5 becomes 4.
    index = std::min(index, count - 1);
    if (index != m_focus) MoveFocus(index);
    VekUCNode* node = m_focusList.GetFirstNode(index);
    if (node && !CentreInView(node)) BringIntoView(node);
    return index;
}

// Scrolling.

int32_t PageView::ClampScroll(int64_t v) {
    // The furthest scroll puts the content's end at the client area's bottom: content of 1000 in a
    // client height of 300 allows 0 to 700, so 712 becomes 700. Content shorter than the client
    // area always gives 0.
    if (v <= 0) return 0;
    ZelPoint client;
    GetClientSize(&client);
    return SatInt32(std::min<int64_t>(v, std::max<int64_t>(0, int64_t(ContentSize().y) - client.y)));
}

void PageView::ApplyScroll(int32_t v) {
    if (VBar()) VBar()->SetPosition(v);
    // The bar is set first, then the command runs as if the bar had sent it, so that the focus
    // follows the scroll.
    PageView::OnCommand(0, v, 0);
}

void PageView::BringIntoView(VekUCNode* node) {
    // The node's top goes to the top of the client area (not of the view,
    // whose top margin would hide it), with or without a bar.
    ZelPoint a;
    node->ClientToScreen(&a);
    // The node's distance from the client area's top is added to the present scroll: at scroll
    // 100, a node at screen y 250 with the client area starting at 50 needs 300.
    int32_t v = ClampScroll(int64_t(ScrollPos().y) + a.y - ClientOrigin().y);
    if (VBar()) {
        VBar()->SetPosition(v);
        // The bar's own position is read back so that the rows move to where the bar really
        // stands.
        v = VBar()->GetPosition();
    }
    // The base's OnCommand is named on purpose: this class's one would move the focus to another
    // entry, undoing the choice FocusNode or SetFocusIndex has just made.
    ScrollBox::OnCommand(VBar() ? VBar()->GetCommandId() : 0, v, 0);
}

int32_t PageView::OnCommand(int32_t commandId, intptr_t value, intptr_t extra) {
    // The focus is chosen by where the entries stand before this scroll, since the rows move in
    // the last line. Going down, it advances to the first entry from the current one whose
    // top-left is in view; going up, it goes back to the nearest whose bottom-right is. With focus
    // 2, and entries 2 and 3 above the view but 4 in it, a scroll down gives 4. When no entry
    // fits, the focus stays.
    if (ValidFocus()) {
        int32_t f = m_focus;
        int32_t k = f;
        int32_t count = m_focusList.GetCount();
        if (value > ScrollPos().y) {
            while (k < count && !TopLeftInView(m_focusList.GetFirstNode(k))) ++k;
            if (k == count) k = f;
        } else if (value < ScrollPos().y) {
            while (k >= 0 && !BottomRightInView(m_focusList.GetFirstNode(k))) --k;
            if (k < 0) k = f;
        }
        if (k != f) MoveFocus(k);
    }
    // The rows move whether or not there is a focus.
    return ScrollBox::OnCommand(commandId, value, extra);
}

// Callers must first check that the focused entry has a node, as CentreInView does by refusing
// null.
int32_t PageView::SendToFocused(uint32_t msg, intptr_t p1, intptr_t p2) {
    VekUCNode* node = GetFocusedNode();
    // The select key can leave a node pressed just as the pen can, so a later pen release has to
    // find this node too.
    NoteMayBePressed(node);
    // The handler may drop the node from the page; the reference keeps it alive until the call
    // returns.
    node->AddRef();
    int32_t r = node->HandleMsg(msg, p1, p2);
    node->Release();
    return r;
}

int32_t PageView::NextEntry() {
    VekUCNode* node = GetFocusedNode();
    // An entry whose top-left is out of view is first brought back.
    if (node && !TopLeftInView(node)) {
        BringIntoView(node);
        return 0;
    }
    // Entries without nodes (their labels were refused) are skipped.
    int32_t count = m_focusList.GetCount();
    int32_t n = m_focus;
    bool wrapped = false;
    // At most one full round is made, so a list whose entries all lack nodes ends back at m_focus
    // and returns below. If the focused entry is the sole one with a node, the round ends there
    // with wrapped set.
    for (int32_t tries = 0; tries < count; ++tries) {
        if (++n >= count) {
            n = 0;
            wrapped = true;
        }
        if (m_focusList.GetFirstNode(n)) break;
    }
    VekUCNode* last = m_focusList.GetAt(n).GetLastNode();
    if (!last) return 0;
    // From the last entry to the first, the page goes back to its top before the entry's position
    // is measured.
    if (wrapped) ApplyScroll(0);
    ZelPoint q(last->GetSize().x - 1, last->GetSize().y - 1);
    last->ClientToScreen(&q);
    ZelPoint client;
    GetClientSize(&client);
    // How far the entry's last node reaches below the client area, in pixels. With its bottom
    // pixel at 319, the area starting at 20 and 280 high, that is 320 - 300 = 20. Zero or less
    // needs no scroll.
    int64_t d = int64_t(q.y) + 1 - (int64_t(ClientOrigin().y) + client.y);
    if (d > 0) ApplyScroll(ClampScroll(ScrollPos().y + d));
    // Compared only now, because either ApplyScroll above may have moved the focus itself, perhaps
    // already to n.
    if (m_focus != n) MoveFocus(n);
    return 0;
}

int32_t PageView::SendMsg(uint32_t msg, intptr_t p1, intptr_t p2) {
    int32_t r = ScrollBox::HandleMsg(msg, p1, p2);
    if (r != 0) return r;
    // The view reads a pen point's halves unsigned: a point left of or
    // above the screen is far outside.
    ZelPoint pen(int32_t(uint32_t(p1) & 0xFFFF), int32_t(uint32_t(p1) >> 16));
    switch (msg) {
        case MSG_PEN_UP:
        case MSG_PEN_DOWN:
            return ScrollBox::InClient(pen) ? SendPen(msg, p1, p2, pen) : 0;
        case MSG_PEN_OTHER:
            return (m_firstChild && ScrollBox::InClient(pen)) ? m_firstChild->SendMsg(msg, p1, p2) : 0;
        case MSG_WHEEL: {
            // The focused node has the first say on the wheel; a nonzero answer from it keeps the
            // page still.
            if (ValidFocus() && CentreInView(GetFocusedNode()) && SendToFocused(msg, p1, p2) != 0) return 0;
            // The top bit is the sign, and the amount is ignored: a p1 of -120 scrolls 12 pixels
            // towards the end, and so does -240.
            bool towardsEnd = (uint32_t(p1) & 0x80000000u) != 0;
            ApplyScroll(ClampScroll(int64_t(ScrollPos().y) + (towardsEnd ? kWheelStep : -kWheelStep)));
            return 0;
        }
        case MSG_KEY_UP:
            m_heldKey = 0;
            break;
        case MSG_KEY_DOWN:
            if (m_keyScroll && (p1 == KEY_UP || p1 == KEY_DOWN)) {
                // Just the first press starts the clock. Update sends its repeats through here
                // with m_heldKey set, and restarting the time would put off each next repeat by
                // the full delay.
                if (m_heldKey == 0) m_repeatTime = ZelOSUtil::GetTimer();
                // The upper half says that a key is held, the lower which one: 1 for up, 2 for
                // down. Update reads both halves.
                m_heldKey = p1 == KEY_UP ? 0x10001 : 0x10002;
                ApplyScroll(ClampScroll(int64_t(ScrollPos().y) + (p1 == KEY_UP ? -kKeyStep : kKeyStep)));
                return 0;
            }
            break;
        default:
            break;
    }
    if (!ValidFocus()) return 0;
    // The next key works even when the focused entry is out of view, where other messages are
    // dropped, since NextEntry first scrolls back to it.
    if (msg == MSG_KEY_PRESS && p1 == KEY_NEXT) return NextEntry();
    return CentreInView(GetFocusedNode()) ? SendToFocused(msg, p1, p2) : 0;
}

VekUCNode* PageView::RowOf(VekUCNode* node) const {
    while (node && node->GetParent() != this) node = node->GetParent();
    return node;
}

// m_rowIndex must match the present rows; SendPen refreshes it before each step that leads here.
int32_t PageView::RowIndexOf(VekUCNode* node) {
    VekUCNode* row = RowOf(node);
    if (!row) return -1;
    ZelPoint top;
    row->ClientToScreen(&top);
    ZelPoint origin;
    ContentToScreen(&origin);
    // The row's top is given as a distance below the first row's top: a row at screen y 340, with
    // the content at 20 and the first row at 10 within it, gives 310.
    return m_rowIndex.IndexOf(row, int64_t(top.y) - origin.y - m_firstChild->GetPos().y);
}

void PageView::NoteMayBePressed(VekUCNode* node) {
    for (const ZelRef<VekUCNode>& known : m_mayBePressed)
        if (known.Get() == node) return;
    // The list holds a reference, so a node taken off the page stays valid until SendPen finds it
    // without a row and drops it.
    m_mayBePressed.push_back(ZelRef<VekUCNode>(node));
}

void PageView::NoteNodesUnder(VekUCNode* row, const ZelPoint& pen) {
    if (row->InClient(pen)) NoteMayBePressed(row);
    // Children are searched even when the pen is outside their parent.
    for (VekUCNode* child = row->GetFirstChild(); child; child = child->GetNext()) NoteNodesUnder(child, pen);
}

int32_t PageView::NextRowForPen(uint32_t msg, const ZelPoint& pen, int32_t after) {
    ZelPoint origin;
    ContentToScreen(&origin);
    int32_t next = m_rowIndex.RowAt(int64_t(pen.y) - origin.y - m_firstChild->GetPos().y);
    // Rows up to after have had their turn. With after 4 and the pen over row 3 the pen's row is
    // out, and a release with noted nodes in rows 6 and 9 goes to 6 next.
    if (next <= after) next = -1;
    if (msg == MSG_PEN_UP) {
        for (const ZelRef<VekUCNode>& node : m_mayBePressed) {
            int32_t index = RowIndexOf(node.Get());
            if (index > after && (next < 0 || index < next)) next = index;
        }
    }
    return next;
}

int32_t PageView::SendPen(uint32_t msg, intptr_t p1, intptr_t p2, const ZelPoint& pen) {
    if (!m_rowIndex.Refresh(*this)) return VekUCNode::SendMsg(msg, p1, p2);
    if (!m_visible) return 0;
    // A handler may let go of the view itself, whose members are used until the matching Release.
    AddRef();
    int32_t r = HandleMsg(msg, p1, p2);
    // Row after row, as the walk over every row goes: a handler may scroll
    // the rows or change them, so the next row is sought each time.
    std::vector<ZelRef<VekUCNode>> served;
    while (r == 0 && !DispatchStopped() && m_firstChild) {
        VekUCNode* last = served.empty() ? nullptr : served.back().Get();
        // A row removed by its own handler no longer marks a place among the rows, so the walk
        // ends.
        if (last && last->GetParent() != this) break;
        if (!m_rowIndex.Refresh(*this)) {
            // No longer a plain stack: the walk goes on over every row.
            for (VekUCNode* row = last ? last->GetNext() : m_firstChild.Get(); row && r == 0 && !DispatchStopped();) {
                // GetNext is read after the handler has run, so the row must outlive the call.
                ZelRef<VekUCNode> held(row);
                r = row->SendMsg(msg, p1, p2);
                row = row->GetNext();
            }
            break;
        }
        int32_t after = last ? RowIndexOf(last) : -1;
        int32_t next = last && after < 0 ? -1 : NextRowForPen(msg, pen, after);
        if (next < 0) break;
        VekUCNode* row = m_rowIndex.GetRow(next);
        // Noted before the press is sent, while the nodes under the pen are still those the press
        // will meet.
        if (msg == MSG_PEN_DOWN) NoteNodesUnder(row, pen);
        served.emplace_back(row);
        r = row->SendMsg(msg, p1, p2);
    }
    if (msg == MSG_PEN_UP) {
        // The nodes of the rows the release went all through are pressed no
        // more.
        if (!served.empty() && (r != 0 || DispatchStopped())) served.pop_back();
        // The row that answered or stopped the release was taken off served above, as some of its
        // nodes may not have seen it. If rows 2 and 5 were served and 5 answered, the nodes of row
        // 2 are forgotten and those of row 5 kept for a later release. Nodes no longer in any row
        // go as well.
        std::erase_if(m_mayBePressed, [&](const ZelRef<VekUCNode>& node) {
            VekUCNode* row = RowOf(node.Get());
            return !row || std::any_of(served.begin(), served.end(),
                                       [row](const ZelRef<VekUCNode>& s) { return s.Get() == row; });
        });
    }
    Release();
    return r;
}

int32_t PageView::Update() {
    uint32_t now = ZelOSUtil::GetTimer();
    if ((m_heldKey >> 16) != 0 && Elapsed(now, m_repeatTime) > 1000) {
        int32_t key = (m_heldKey & 0xFFFF) == 1 ? KEY_UP : KEY_DOWN;
        int32_t repeats = 0;
        // Each repeat moves m_repeatTime on by 50 ms. For a key pressed at 0, a tick at 1120 sends
        // one repeat and sets the time to 50, so the next is due after 1150. m_heldKey is read
        // again because the message may run handlers.
        while ((m_heldKey >> 16) != 0 && Elapsed(now, m_repeatTime) > int32_t(kRepeatDelay)) {
            if (++repeats > kMaxRepeatsPerTick) {
                // After a stall the repeat picks up its pace instead of
                // catching up all at once.
                m_repeatTime = now - kRepeatDelay;
                break;
            }
            m_repeatTime += kRepeatEvery;
            SendMsg(MSG_KEY_DOWN, key, 0);
        }
    }
    return ScrollBox::Update();
}

void PageView::Reflow() {
    // The rows are walked once: their sizes are summed as they are reflowed.
    FitBarsTo(ReflowRows());
    // The element may get this event without an EVT_FOCUS_OUT before it, so its handler must bear
    // repeats.
    if (ElementInterface* element = GetFocusedElement()) element->HandleEvent(EVT_FOCUS_IN, nullptr);
}

// Tooltip.

int32_t PageView::ShowTip(const ZelString& text) {
    if (!m_tip) return 0;
    if (text.IsEmpty()) {
        m_tip->SetVisible(0);
        return 0;
    }
    ZelPoint client;
    GetClientSize(&client);
    // The text is laid out in three quarters of the client width, 300 of 400, before FitTipToText
    // shrinks the box to its lines.
    m_tip->SetSize(ZelPoint(int32_t(int64_t(client.x) * 3 / 4), 0));
    m_tip->SetText(text, 1);
    m_tip->SetVisible(1);
    m_tipShown = true;
    m_tipTime = ZelOSUtil::GetTimer();
    FitTipToText();
    return 0;
}

void PageView::FitTipToText() {
    int32_t state = m_tip->IsEnabled() ? 0 : 1;
    ZelFont* font = m_tip->GetFont(state);
    VekKIV3x3Item* item = m_tip->Get3x3(state);
    if (!font || !item) return;
    int64_t width = 0;
    for (int32_t i = 0; i < m_tip->GetLineCount(); ++i) {
        width = std::max<int64_t>(width, font->GetTextSize(TrimTrailingBlanks(m_tip->GetLine(i))).x);
    }
    // Two lines of 16 with borders of 4 above and below make 40.
    int64_t height = int64_t(m_tip->GetLineCount()) * m_tip->GetLineHeight() + item->GetTop() + item->GetBottom();
    m_tip->SetSize(ZelPoint(SatInt32(width + item->GetLeft() + item->GetRight()), SatInt32(height)));
}

// Drawing.

void PageView::DrawFocusFrame(VekUCPanel* panel) {
    if (!panel || !m_drawFrames || !ValidFocus()) return;
    const FocusEntry entry = Focused();
    ZelPoint origin = ClientOrigin();
    // One panel serves up to three nodes: it is moved, sized and painted for each in turn, and
    // keeps the last place.
    for (VekUCNode* node : {entry.node, entry.second, entry.third}) {
        if (!node) continue;
        ZelPoint p;
        node->ClientToScreen(&p);
        ZelPoint pos(p.x - origin.x, p.y - origin.y);
        ZelPoint size = node->GetSize();
        VekKIV3x3Item* item = panel->Get3x3();
        // A skinned frame grows by its borders so as to surround the node: with borders of 4, a
        // node of 100 by 30 at (10, 20) gets a frame of 108 by 38 at (6, 16).
        if (panel->GetMode() == kMode3x3 && item) {
            pos = ZelPoint(pos.x - item->GetLeft(), pos.y - item->GetTop());
            size = ZelPoint(size.x + item->GetLeft() + item->GetRight(), size.y + item->GetTop() + item->GetBottom());
        }
        panel->SetPos(pos);
        panel->SetSize(size);
        panel->Paint();
    }
}

void PageView::DrawTip() {
    if (!m_tip || !m_tip->IsVisible() || !m_tipShown || !ValidFocus()) return;
    int32_t age = Elapsed(ZelOSUtil::GetTimer(), m_tipTime);
    const FocusEntry entry = Focused();
    VekUCNode* first = entry.GetFirstNode();
    VekUCNode* last = entry.GetLastNode();
    // The tip shows from just over one second after ShowTip until just under four.
    if (age <= 1000 || age >= 4000 || !first) return;
    ZelPoint p1;
    first->ClientToScreen(&p1);
    ZelPoint p2(last->GetSize().x - 1, last->GetSize().y - 1);
    last->ClientToScreen(&p2);
    if (!ScrollBox::InClient(p1) && !ScrollBox::InClient(p2)) return;
    ZelPoint v = ClientOrigin();
    ZelPoint box = m_tip->GetSize();
    ZelPoint firstSize = first->GetSize();
    int64_t x = int64_t(p1.x) - v.x + (firstSize.x - box.x) / 2;
    // Starts from the entry's bottom pixel. In a view 300 high, y = 100 puts the tip at 102; y =
    // 210 is in the lower third, so an entry 30 high and a tip 40 high give 210 - 30 - 40 - 2 =
    // 138.
    int64_t y = int64_t(p2.y) - v.y;
    if (x < Margins().left) x = Margins().left;
    else if (x + box.x >= int64_t(m_size.x) - Margins().right) x = int64_t(m_size.x) - Margins().right - box.x;
    // In the lower third the tip goes above the entry.
    if (3 * y > 2 * int64_t(m_size.y)) y -= int64_t(firstSize.y) + box.y + 2;
    else y += 2;
    m_tip->SetPos(ZelPoint(SatInt32(x), SatInt32(y)));
    m_tip->Paint();
}

void PageView::Draw() {
    ZelCanvas* canvas = GetCanvas();
    if (!canvas || !m_visible) return;
    ZelPoint o = BaseOrigin();
    if (m_hasBackground) {
        // The page's colour fills the view inside its bars, margins too.
        int32_t right = o.x + m_size.x - 1 - (IsVScrollBarVisible() ? VBar()->GetSize().x : 0);
        int32_t bottom = o.y + m_size.y - 1 - (IsHScrollBarVisible() ? HBar()->GetSize().y : 0);
        canvas->FillRect(o.x, o.y, right, bottom, GetEngine()->ConvertColor(m_background));
    }
    PaintBars();
    ZelRect rect(o.x + Margins().left, o.y + Margins().top,
                 SatInt32(int64_t(o.x) + m_size.x - Margins().right - 1),
                 SatInt32(int64_t(o.y) + m_size.y - Margins().bottom - 1));
    ZelRect saved;
    // The clip found here is put back at the end, so no return may come in between.
    canvas->GetClip(&saved);
    canvas->SetClipIn(rect);
    Paint();
    // Painted before the rows, so that they cover it; the other frame and the tip come after them.
    DrawFocusFrame(m_underFrame.Get());
    for (VekUCNode* row = m_firstChild; row; row = row->GetNext()) {
        ZelPoint r;
        row->ClientToScreen(&r);
        // Leaving at the first row below the view relies on the rows standing in order from top to
        // bottom.
        if (r.y > rect.bottom) break;
        if (int64_t(r.y) + row->GetSize().y >= rect.top) row->DrawEx();
    }
    DrawFocusFrame(m_overFrame.Get());
    DrawTip();
    canvas->SetClip(saved);
}
