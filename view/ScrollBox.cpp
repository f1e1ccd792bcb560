/*
 * Stacks rows inside margins and scrolls them by moving the first row, whose y places the rest.
 * Reflow lays out the rows, sums their sizes, resizes the box to that sum and then gives the bars
 * their range. A bar's command comes back through the side record into OnCommand, which stores the
 * position and, for the vertical bar, moves the stack. Bars, margins and scroll position live in
 * that record, so without it the getters answer with empty values. The margins include the visible
 * bars, which is why client size and hit tests need not ask for them.
 */
#include "view/ScrollBox.h"

#include <algorithm>
#include <memory>
#include <typeinfo>

#include "core/host/SkinFrames.h"
#include "view/BackgroundImage.h"
#include "vekstdui/CommandListener.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekKIVFrame.h"
#include "vekstdui/VekUCPanel.h"
#include "vekstdui/VekUCScrollBar.h"
#include "view/FlowRow.h"
#include "view/Geometry.h"
#include "zelcore/ZelCanvas.h"

namespace {
constexpr int32_t kHBarCommand = 1;
const ZelRect kNoMargins;

// The size of a stack of rows: the widest row by the sum of the heights.
struct StackSize {
    // Summed in 64 bits and cut to the 32-bit range once, in Get, so a very tall stack saturates
    // instead of wrapping to a negative height.
    int64_t width = 0;
    int64_t height = 0;

    void Add(const ZelPoint& row) {
        width = std::max<int64_t>(width, row.x);
        height += row.y;
    }
    ZelPoint Get() const { return ZelPoint(SatInt32(width), SatInt32(height)); }
};
}

// The bars report to the record, which passes their commands on.
struct ScrollBox::Side : SideRecord, CommandListener {
    explicit Side(ScrollBox& owner) : box(owner) {}
    int32_t OnCommand(int32_t commandId, intptr_t value, intptr_t extra) override {
        return box.OnCommand(commandId, value, extra);
    }

    ScrollBox& box;
    ZelRef<VekUCScrollBar> hBar;
    ZelRef<VekUCScrollBar> vBar;
    // The margins asked for plus, at the right and bottom, the extent of each visible bar.
    ZelRect margins;
    ZelPoint scrollPos;
    ZelPoint contentSize;
    bool hasRowKind = false;
    int16_t rowKind = 0;
    VekKIVLayout layout;
    std::unique_ptr<BackgroundImage> image;
};

ScrollBox::ScrollBox(VekKIVEngine* engine) : VekUCNode(engine, nullptr) { m_mode = kMode3x3; }

ScrollBox* ScrollBox::Create(VekKIVEngine* engine) { return new ScrollBox(engine); }

void ScrollBox::Free() {
    if (BackgroundImage* image = SideImage()) image->Reset();
    VekUCNode::Free();
    if (Side* side = GetSide()) {
        side->hBar.Reset();
        side->vBar.Reset();
    }
}

void ScrollBox::KeepScrollState() { MakeSide(); }

ScrollBox::Side* ScrollBox::GetSide() const { return static_cast<Side*>(GetSideRecord()); }

ScrollBox::Side& ScrollBox::MakeSide() {
    if (Side* side = GetSide()) return *side;
    return *static_cast<Side*>(SetSideRecord(std::make_unique<Side>(*this)));
}

VekUCScrollBar* ScrollBox::HBar() const {
    Side* side = GetSide();
    return side ? side->hBar.Get() : nullptr;
}

VekUCScrollBar* ScrollBox::GetVScrollBar() const {
    Side* side = GetSide();
    return side ? side->vBar.Get() : nullptr;
}

// Without a record this refers to the shared kNoMargins. A reference taken before MakeSide goes on
// naming that constant, so take it again once the record may have been made.
const ZelRect& ScrollBox::Margins() const {
    Side* side = GetSide();
    return side ? side->margins : kNoMargins;
}

ZelPoint ScrollBox::ScrollPos() const {
    Side* side = GetSide();
    return side ? side->scrollPos : ZelPoint();
}

ZelPoint ScrollBox::ContentSize() const {
    Side* side = GetSide();
    return side ? side->contentSize : ZelPoint();
}

// The record can be read without a null check: PackLayout makes it before it sets sideBit.
VekKIVLayout ScrollBox::PackedLayout(const LayoutBits& bits) const {
    if (m_derivedBits & bits.sideBit) return GetSide()->layout;
    VekKIVLayout layout;
    layout.hAlign = DerivedField(bits.hShift);
    layout.vAlign = DerivedField(bits.vShift);
    return layout;
}

// A small layout costs no record: with hShift 4, an hAlign of 2 is stored as 2 << 4 = 32. Clearing
// sideBit matters when a small layout follows a large one, else PackedLayout would go on reading
// the old one from the record.
void ScrollBox::PackLayout(const LayoutBits& bits, const VekKIVLayout& layout) {
    auto small = [](int32_t v) { return v >= 0 && v <= 3; };
    if (layout.x == 0 && layout.y == 0 && small(layout.hAlign) && small(layout.vAlign)) {
        SetDerivedField(bits.hShift, layout.hAlign);
        SetDerivedField(bits.vShift, layout.vAlign);
        m_derivedBits &= uint8_t(~bits.sideBit);
        return;
    }
    MakeSide().layout = layout;
    m_derivedBits |= bits.sideBit;
}

const int16_t* ScrollBox::SideRowKind() const {
    Side* side = GetSide();
    return side && side->hasRowKind ? &side->rowKind : nullptr;
}

void ScrollBox::SetSideRowKind(const int16_t* kind) {
    // Dropping a kind that was never set must not make a record.
    if (!kind && !GetSide()) return;
    Side& side = MakeSide();
    side.hasRowKind = kind != nullptr;
    side.rowKind = kind ? *kind : 0;
}

BackgroundImage* ScrollBox::SideImage() const {
    Side* side = GetSide();
    return side ? side->image.get() : nullptr;
}

ZelImage* ScrollBox::BackgroundImageOf() {
    Side& side = MakeSide();
    if (!side.image) side.image = std::make_unique<BackgroundImage>();
    return side.image->Get(GetEngine());
}

bool ScrollBox::BarVisible(const VekUCScrollBar* bar) { return bar && bar->IsVisible(); }

void ScrollBox::GetLayout(VekKIVLayout* out) { *out = VekKIVLayout(); }

// Rows.

FlowRow* ScrollBox::NewRow(FlowRow* row) {
    // Only the first row is set up here. With rows present the last one takes the new row in, so
    // it lands at the end of the stack. When the last child is not a FlowRow the call fails, and
    // the row handed in is released, as the caller has given it up.
    if (GetLastChild()) {
        FlowRow* last = dynamic_cast<FlowRow*>(GetLastChild());
        if (last) return last->NewRow(row);
        if (row) row->Release();
        return nullptr;
    }
    if (!row) row = FlowRow::Create(GetEngine());
    ZelPoint client;
    GetClientSize(&client);
    row->SetWrap(!IsHScrollBarVisible());
    row->SetPos(ZelPoint(0, 0));
    // The first row starts with height 0, whatever height it came with.
    row->SetSize(ZelPoint(client.x, 0));
    VekUCNode::AddChild(row);
    return row;
}

int32_t ScrollBox::AddInline(VekUCNode* node) {
    if (!node) return -1;
    if (!GetLastChild()) NewRow(nullptr);
    return GetLastChild() ? GetLastChild()->AddChild(node) : -1;
}

VekUCPanel* ScrollBox::AddSpacer(int32_t w, int32_t h) {
    VekUCPanel* spacer = VekUCPanel::Create(GetEngine(), nullptr);
    spacer->SetSize(ZelPoint(w, h));
    // A nonzero result means that no row took the spacer, so its reference is still held here and
    // has to be given back.
    if (AddInline(spacer) != 0) {
        spacer->Release();
        return nullptr;
    }
    return spacer;
}

FlowRow* ScrollBox::LineBreak(int32_t height) {
    ZelPoint client;
    GetClientSize(&client);
    FlowRow* row = FlowRow::Create(GetEngine());
    row->SetWrap(!IsHScrollBarVisible());
    row->SetSize(ZelPoint(client.x, height));
    // The spacer goes into the current row, ahead of the new one. On an empty box it also makes
    // the first row, so the NewRow below finds a last child and hands the row on to it.
    AddSpacer(client.x, height);
    return NewRow(row);
}

// Sizes.

void ScrollBox::GetContentSize(ZelPoint* out) {
    StackSize size;
    for (VekUCNode* row = m_firstChild; row; row = row->GetNext()) size.Add(row->GetSize());
    *out = size.Get();
}

// A box 200 wide with margins of 10 and 16 has a client width of 174. Margins wider than the box
// give 0, never a negative size.
void ScrollBox::GetClientSize(ZelPoint* out) {
    const ZelRect& margins = Margins();
    int64_t w = int64_t(m_size.x) - margins.left - margins.right;
    int64_t h = int64_t(m_size.y) - margins.top - margins.bottom;
    *out = ZelPoint(SatInt32(std::max<int64_t>(w, 0)), SatInt32(std::max<int64_t>(h, 0)));
}

ZelPoint ScrollBox::ReflowRows() {
    // A row may insert rows after itself; they come next in the walk. A
    // row's reflow changes no row before it, so each row's size is final
    // once its own reflow is done.
    StackSize size;
    for (VekUCNode* node = m_firstChild; node; node = node->GetNext()) {
        // Most rows are plain ones, whose exact type spares the cast its
        // walk up the class tree.
        ScrollBox* row =
            typeid(*node) == typeid(FlowRow) ? static_cast<FlowRow*>(node) : dynamic_cast<ScrollBox*>(node);
        if (row) row->Reflow();
        size.Add(node->GetSize());
    }
    return size.Get();
}

void ScrollBox::Reflow() {
    // Every class below overrides Reflow, so the rows' sum is this box's
    // content size.
    const ZelPoint content = ReflowRows();
    const ZelRect& margins = Margins();
    int64_t height = int64_t(content.y) + margins.top + margins.bottom;
    int64_t width = m_size.x;
    // With a horizontal bar showing, the box widens to its widest row but never narrows here.
    // Without one the width stays as it is.
    if (IsHScrollBarVisible()) width = std::max<int64_t>(width, int64_t(content.x) + margins.left + margins.right);
    // The size must be set before the bars are fitted, as FitBarsTo works from the client size,
    // which follows from m_size.
    SetSize(ZelPoint(SatInt32(width), SatInt32(height)));
    FitBarsTo(content);
}

void ScrollBox::UpdateScrollBars() {
    // Without a record there are no bars, and the size is not kept.
    if (!GetSide()) return;
    ZelPoint contentSize;
    // A virtual call, so a class below that measures its content in its own way is asked, unlike
    // in Reflow, where the sum is at hand.
    GetContentSize(&contentSize);
    FitBarsTo(contentSize);
}

void ScrollBox::FitBarsTo(const ZelPoint& contentSize) {
    Side* side = GetSide();
    if (!side) return;
    side->contentSize = contentSize;
    ZelPoint client;
    GetClientSize(&client);
    // Content of 800 in a client extent of 200 gives a maximum of 600, a page of 200 and a body of
    // 200 x 65536 / 800 = 16384, a quarter. Content that fits gives a maximum of 0 and a full body
    // of 65536. Empty content leaves the body size alone, as it cannot be divided by.
    auto apply = [](VekUCScrollBar* bar, int32_t content, int32_t clientExtent) {
        if (!bar) return;
        bar->SetMax(std::max(0, SatInt32(int64_t(content) - clientExtent)));
        bar->SetPageSize(clientExtent);
        // The body is the visible share of the content as a 16.16 fraction.
        if (content != 0) bar->SetBodySize(SatInt32(std::clamp<int64_t>(int64_t(clientExtent) * 65536 / content, 0, 65536)));
    };
    apply(side->hBar.Get(), contentSize.x, client.x);
    apply(side->vBar.Get(), contentSize.y, client.y);
}

// Bars.

int32_t ScrollBox::ShowBar(ZelRef<VekUCScrollBar>& bar, int32_t frameKey, int32_t flag, bool vertical) {
    bool visible = flag != 0;
    if (!bar) {
        VekKIVFrame* frame = GetEngine() ? GetEngine()->FindFrameByKey(frameKey) : nullptr;
        if (!frame) return 0;
        frame->pos = ZelPoint(0, 0);
        bar = ZelRef<VekUCScrollBar>::Adopt(VekUCScrollBar::Create(GetEngine(), frame));
        if (!bar) return 0;
        bar->SetParent(this);
        // The record is the listener, so the caller must have made it before this point. Both
        // callers do so through MakeSide.
        bar->SetCommandListener(GetSide());
        if (!vertical) bar->SetCommandId(kHBarCommand);
        bar->SetVisible(visible);
        ZelPoint s = bar->GetSize();
        return visible ? (vertical ? s.x : s.y) : 0;
    }
    if ((bar->IsVisible() != 0) == visible) return 0;
    bar->SetVisible(visible);
    ZelPoint s = bar->GetSize();
    int32_t extent = vertical ? s.x : s.y;
    return visible ? extent : -extent;
}

void ScrollBox::ShowVScrollBar(int32_t flag) {
    Side& side = MakeSide();
    side.margins.right += ShowBar(side.vBar, FRAME_VSCROLL, flag, true);
}

void ScrollBox::ShowHScrollBar(int32_t flag) {
    Side& side = MakeSide();
    side.margins.bottom += ShowBar(side.hBar, FRAME_HSCROLL, flag, false);
}

int32_t ScrollBox::IsHScrollBarVisible() { return BarVisible(HBar()); }

int32_t ScrollBox::IsVScrollBarVisible() { return BarVisible(VBar()); }

// Takes margins without the bars and adds the visible bars' extents on top. GetMargins gives the
// sum, so handing its result back here while a bar shows would count that bar twice.
void ScrollBox::SetMargins(const ZelRect& margins) {
    Side* side = GetSide();
    if (!side && margins == kNoMargins) return;
    if (!side) side = &MakeSide();
    side->margins = margins;
    if (BarVisible(side->hBar.Get())) side->margins.bottom += side->hBar->GetSize().y;
    if (BarVisible(side->vBar.Get())) side->margins.right += side->vBar->GetSize().x;
}

void ScrollBox::GetMargins(ZelRect* out) { *out = Margins(); }

// Keeps the bars at the right and bottom edges and the corner between them free. With a size of
// 300 x 200 and bars 16 thick, the horizontal one lies at (0, 184), 284 wide, and the vertical one
// at (284, 0), 184 high. Hidden bars are placed as well.
void ScrollBox::SetSize(const ZelPoint& size) {
    VekUCNode::SetSize(size);
    VekUCScrollBar* hBar = HBar();
    VekUCScrollBar* vBar = VBar();
    int32_t vWidth = vBar ? vBar->GetSize().x : 0;
    int32_t hHeight = hBar ? hBar->GetSize().y : 0;
    if (hBar) {
        hBar->SetPos(ZelPoint(0, size.y - hHeight));
        hBar->SetSize(ZelPoint(size.x - vWidth, hHeight));
    }
    if (vBar) {
        vBar->SetPos(ZelPoint(size.x - vWidth, 0));
        vBar->SetSize(ZelPoint(vWidth, size.y - hHeight));
    }
}

// Scrolling.

int32_t ScrollBox::OnCommand(int32_t commandId, intptr_t value, intptr_t) {
    Side* side = GetSide();
    if (side && side->hBar && commandId == kHBarCommand) {
        side->scrollPos.x = int32_t(value);
        return 0;
    }
    // A box without a record reads as scrolled to 0 already, so a value of 0 does not make one.
    if (side || value != 0) MakeSide().scrollPos.y = int32_t(value);
    if (m_firstChild) m_firstChild->SetPos(ZelPoint(m_firstChild->GetPos().x, -int32_t(value)));
    return 0;
}

void ScrollBox::SetScrollPos(const ZelPoint& pos) {
    if (!GetSide() && pos == ZelPoint()) return;
    Side& side = MakeSide();
    side.scrollPos = pos;
    if (side.hBar) side.hBar->SetPosition(pos.x);
    if (side.vBar) {
        side.vBar->SetPosition(pos.y);
        // The position is read back from the bar, so that the stack stands where the bar does,
        // even if it did not take pos.y as given. Without a vertical bar the position is recorded
        // but no row moves.
        ScrollBox::OnCommand(side.vBar->GetCommandId(), side.vBar->GetPosition(), 0);
    }
}

void ScrollBox::GetScrollPos(ZelPoint* out) { *out = ScrollPos(); }

// Coordinates.

void ScrollBox::ClientToScreen(ZelPoint* point) {
    const ZelRect& margins = Margins();
    // In a box 300 wide with a right margin of 16, a point at x = 290 lies past 284, so neither of
    // its coordinates is shifted.
    if (point->x < int64_t(m_size.x) - margins.right && point->y < int64_t(m_size.y) - margins.bottom) {
        point->x += margins.left;
        point->y += margins.top;
    }
    VekUCNode::ClientToScreen(point);
}

void ScrollBox::ContentToScreen(ZelPoint* point) {
    const ZelRect& margins = Margins();
    point->x += margins.left;
    point->y += margins.top;
    VekUCNode::ClientToScreen(point);
}

ZelPoint ScrollBox::BaseOrigin() {
    ZelPoint o;
    VekUCNode::ClientToScreen(&o);
    return o;
}

int32_t ScrollBox::InClient(const ZelPoint& screen) {
    ZelPoint o = BaseOrigin();
    const ZelRect& margins = Margins();
    // The left and top edges belong to the client area, the right and bottom ones do not. The sums
    // are made in 64 bits so that they cannot overflow.
    return screen.x >= int64_t(o.x) + margins.left && screen.x < int64_t(o.x) + m_size.x - margins.right &&
           screen.y >= int64_t(o.y) + margins.top && screen.y < int64_t(o.y) + m_size.y - margins.bottom;
}

// Drawing and input.

void ScrollBox::PaintBars() {
    if (BarVisible(HBar())) HBar()->Paint();
    if (BarVisible(VBar())) VBar()->Paint();
}

void ScrollBox::Paint() { PaintBars(); }

void ScrollBox::DrawEx() {
    if (!m_visible) return;
    // Painted before the clip is narrowed, since the bars lie in the margins, outside the client
    // area, and show even when there are no rows.
    Paint();
    ZelCanvas* canvas = GetCanvas();
    if (!canvas || !m_firstChild) return;
    ZelPoint p;
    ClientToScreen(&p);
    ZelPoint client;
    GetClientSize(&client);
    ZelRect rect = RectAt(p, client);
    ZelRect saved;
    canvas->GetClip(&saved);
    if (!Overlaps(rect, saved)) return;
    canvas->SetClipIn(rect);
    DrawContent();
    // The caller's clip is put back, so that what is drawn after this box is not cut to its client
    // area.
    canvas->SetClip(saved);
}

void ScrollBox::DrawContent() {
    for (VekUCNode* row = m_firstChild; row; row = row->GetNext()) row->DrawEx();
}

int32_t ScrollBox::Update() {
    if (VekUCScrollBar* bar = HBar()) bar->Update();
    if (VekUCScrollBar* bar = VBar()) bar->Update();
    return 0;
}

// The horizontal bar is asked first, and the vertical one sees the message only if that returned
// 0. Hidden bars get none.
int32_t ScrollBox::HandleMsg(uint32_t msg, intptr_t p1, intptr_t p2) {
    int32_t r = BarVisible(HBar()) ? HBar()->HandleMsg(msg, p1, p2) : 0;
    if (r == 0 && BarVisible(VBar())) r = VBar()->HandleMsg(msg, p1, p2);
    return r;
}
