#include "view/ScrollBox.h"

#include <algorithm>

#include "core/host/SkinFrames.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekKIVFrame.h"
#include "vekstdui/VekUCPanel.h"
#include "vekstdui/VekUCScrollBar.h"
#include "view/FlowRow.h"
#include "view/Geometry.h"
#include "zelcore/ZelCanvas.h"

namespace {
constexpr int32_t kHBarCommand = 1;
}

ScrollBox::ScrollBox(VekKIVEngine* engine) : VekUCNode(engine, nullptr) { m_mode = kMode3x3; }

ScrollBox* ScrollBox::Create(VekKIVEngine* engine) { return new ScrollBox(engine); }

void ScrollBox::Free() {
    VekUCNode::Free();
    m_hBar.Reset();
    m_vBar.Reset();
}

bool ScrollBox::BarVisible(const ZelRef<VekUCScrollBar>& bar) { return bar && bar->IsVisible(); }

void ScrollBox::GetLayout(VekKIVLayout* out) { *out = VekKIVLayout(); }

// Rows.

FlowRow* ScrollBox::NewRow(FlowRow* row) {
    if (m_lastChild) {
        FlowRow* last = dynamic_cast<FlowRow*>(m_lastChild);
        if (last) return last->NewRow(row);
        if (row) row->Release();
        return nullptr;
    }
    if (!row) row = FlowRow::Create(m_engine);
    ZelPoint client;
    GetClientSize(&client);
    row->SetWrap(!IsHScrollBarVisible());
    row->SetPos(ZelPoint(0, 0));
    row->SetSize(ZelPoint(client.x, 0));
    VekUCNode::AddChild(row);
    return row;
}

int32_t ScrollBox::AddInline(VekUCNode* node) {
    if (!node) return -1;
    if (!m_lastChild) NewRow(nullptr);
    return m_lastChild ? m_lastChild->AddChild(node) : -1;
}

VekUCPanel* ScrollBox::AddSpacer(int32_t w, int32_t h) {
    VekUCPanel* spacer = VekUCPanel::Create(m_engine, nullptr);
    spacer->SetSize(ZelPoint(w, h));
    if (AddInline(spacer) != 0) {
        spacer->Release();
        return nullptr;
    }
    return spacer;
}

FlowRow* ScrollBox::LineBreak(int32_t height) {
    ZelPoint client;
    GetClientSize(&client);
    FlowRow* row = FlowRow::Create(m_engine);
    row->SetWrap(!IsHScrollBarVisible());
    row->SetSize(ZelPoint(client.x, height));
    AddSpacer(client.x, height);
    return NewRow(row);
}

// Sizes.

void ScrollBox::GetContentSize(ZelPoint* out) {
    int64_t width = 0;
    int64_t height = 0;
    for (VekUCNode* row = m_firstChild; row; row = row->GetNext()) {
        ZelPoint s = row->GetSize();
        width = std::max<int64_t>(width, s.x);
        height += s.y;
    }
    *out = ZelPoint(SatInt32(width), SatInt32(height));
}

void ScrollBox::GetClientSize(ZelPoint* out) {
    int64_t w = int64_t(m_size.x) - m_margins.left - m_margins.right;
    int64_t h = int64_t(m_size.y) - m_margins.top - m_margins.bottom;
    *out = ZelPoint(SatInt32(std::max<int64_t>(w, 0)), SatInt32(std::max<int64_t>(h, 0)));
}

void ScrollBox::ReflowRows() {
    // A row may insert rows after itself; they come next in the walk.
    for (VekUCNode* node = m_firstChild; node; node = node->GetNext()) {
        if (ScrollBox* row = dynamic_cast<ScrollBox*>(node)) row->Reflow();
    }
}

void ScrollBox::Reflow() {
    ReflowRows();
    ZelPoint content;
    GetContentSize(&content);
    int64_t height = int64_t(content.y) + m_margins.top + m_margins.bottom;
    int64_t width = m_size.x;
    if (IsHScrollBarVisible()) width = std::max<int64_t>(width, int64_t(content.x) + m_margins.left + m_margins.right);
    SetSize(ZelPoint(SatInt32(width), SatInt32(height)));
    UpdateScrollBars();
}

void ScrollBox::UpdateScrollBars() {
    GetContentSize(&m_contentSize);
    ZelPoint client;
    GetClientSize(&client);
    auto apply = [](VekUCScrollBar* bar, int32_t content, int32_t clientExtent) {
        if (!bar) return;
        bar->SetMax(std::max(0, SatInt32(int64_t(content) - clientExtent)));
        bar->SetPageSize(clientExtent);
        // The body is the visible share of the content as a 16.16 fraction.
        if (content != 0) bar->SetBodySize(SatInt32(std::clamp<int64_t>(int64_t(clientExtent) * 65536 / content, 0, 65536)));
    };
    apply(m_hBar.Get(), m_contentSize.x, client.x);
    apply(m_vBar.Get(), m_contentSize.y, client.y);
}

// Bars.

int32_t ScrollBox::ShowBar(ZelRef<VekUCScrollBar>& bar, int32_t frameKey, int32_t flag, bool vertical) {
    bool visible = flag != 0;
    if (!bar) {
        VekKIVFrame* frame = m_engine ? m_engine->FindFrameByKey(frameKey) : nullptr;
        if (!frame) return 0;
        frame->pos = ZelPoint(0, 0);
        bar = ZelRef<VekUCScrollBar>::Adopt(VekUCScrollBar::Create(m_engine, frame));
        if (!bar) return 0;
        bar->SetParent(this);
        bar->SetCommandListener(this);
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

void ScrollBox::ShowVScrollBar(int32_t flag) { m_margins.right += ShowBar(m_vBar, FRAME_VSCROLL, flag, true); }

void ScrollBox::ShowHScrollBar(int32_t flag) { m_margins.bottom += ShowBar(m_hBar, FRAME_HSCROLL, flag, false); }

int32_t ScrollBox::IsHScrollBarVisible() { return BarVisible(m_hBar); }

int32_t ScrollBox::IsVScrollBarVisible() { return BarVisible(m_vBar); }

void ScrollBox::SetMargins(const ZelRect& margins) {
    m_margins = margins;
    if (BarVisible(m_hBar)) m_margins.bottom += m_hBar->GetSize().y;
    if (BarVisible(m_vBar)) m_margins.right += m_vBar->GetSize().x;
}

void ScrollBox::GetMargins(ZelRect* out) { *out = m_margins; }

void ScrollBox::SetSize(const ZelPoint& size) {
    VekUCNode::SetSize(size);
    int32_t vWidth = m_vBar ? m_vBar->GetSize().x : 0;
    int32_t hHeight = m_hBar ? m_hBar->GetSize().y : 0;
    if (m_hBar) {
        m_hBar->SetPos(ZelPoint(0, size.y - hHeight));
        m_hBar->SetSize(ZelPoint(size.x - vWidth, hHeight));
    }
    if (m_vBar) {
        m_vBar->SetPos(ZelPoint(size.x - vWidth, 0));
        m_vBar->SetSize(ZelPoint(vWidth, size.y - hHeight));
    }
}

// Scrolling.

int32_t ScrollBox::OnCommand(int32_t commandId, intptr_t value, intptr_t) {
    if (m_hBar && commandId == kHBarCommand) {
        m_scrollPos.x = int32_t(value);
        return 0;
    }
    m_scrollPos.y = int32_t(value);
    if (m_firstChild) m_firstChild->SetPos(ZelPoint(m_firstChild->GetPos().x, -int32_t(value)));
    return 0;
}

void ScrollBox::SetScrollPos(const ZelPoint& pos) {
    m_scrollPos = pos;
    if (m_hBar) m_hBar->SetPosition(pos.x);
    if (m_vBar) {
        m_vBar->SetPosition(pos.y);
        ScrollBox::OnCommand(m_vBar->GetCommandId(), m_vBar->GetPosition(), 0);
    }
}

void ScrollBox::GetScrollPos(ZelPoint* out) { *out = m_scrollPos; }

// Coordinates.

void ScrollBox::ClientToScreen(ZelPoint* point) {
    if (point->x < int64_t(m_size.x) - m_margins.right && point->y < int64_t(m_size.y) - m_margins.bottom) {
        point->x += m_margins.left;
        point->y += m_margins.top;
    }
    VekUCNode::ClientToScreen(point);
}

void ScrollBox::ContentToScreen(ZelPoint* point) {
    point->x += m_margins.left;
    point->y += m_margins.top;
    VekUCNode::ClientToScreen(point);
}

ZelPoint ScrollBox::BaseOrigin() {
    ZelPoint o;
    VekUCNode::ClientToScreen(&o);
    return o;
}

int32_t ScrollBox::InClient(const ZelPoint& screen) {
    ZelPoint o = BaseOrigin();
    return screen.x >= int64_t(o.x) + m_margins.left && screen.x < int64_t(o.x) + m_size.x - m_margins.right &&
           screen.y >= int64_t(o.y) + m_margins.top && screen.y < int64_t(o.y) + m_size.y - m_margins.bottom;
}

// Drawing and input.

void ScrollBox::PaintBars() {
    if (BarVisible(m_hBar)) m_hBar->Paint();
    if (BarVisible(m_vBar)) m_vBar->Paint();
}

void ScrollBox::Paint() { PaintBars(); }

void ScrollBox::DrawEx() {
    if (!m_visible) return;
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
    canvas->SetClip(saved);
}

void ScrollBox::DrawContent() {
    for (VekUCNode* row = m_firstChild; row; row = row->GetNext()) row->DrawEx();
}

int32_t ScrollBox::Update() {
    if (m_hBar) m_hBar->Update();
    if (m_vBar) m_vBar->Update();
    return 0;
}

int32_t ScrollBox::HandleMsg(uint32_t msg, intptr_t p1, intptr_t p2) {
    int32_t r = BarVisible(m_hBar) ? m_hBar->HandleMsg(msg, p1, p2) : 0;
    if (r == 0 && BarVisible(m_vBar)) r = m_vBar->HandleMsg(msg, p1, p2);
    return r;
}
