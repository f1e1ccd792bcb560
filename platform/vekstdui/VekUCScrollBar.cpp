/*
 * Turns a scroll position into a thumb rectangle, and pen positions back into a scroll position.
 * ThumbLength serves both Paint and DragTo, so what is drawn and what is dragged agree. A pen
 * press inside the bar starts a drag that lasts until the pen goes up, and each change of position
 * on the way is reported to the listener.
 */
#include "vekstdui/VekUCScrollBar.h"

#include <algorithm>

#include "vekstdui/CommandListener.h"
#include "vekstdui/VekKIV3x3Item.h"
#include "vekstdui/VekKIVFrame.h"
#include "vekstdui/VekUCMessages.h"
#include "vekstdui/kivDraw.h"
#include "zelcore/ZelCanvas.h"

namespace {
constexpr int32_t kMinThumb = 6;
constexpr uint32_t kTrackRgb = 0xD8D8D8;
constexpr uint32_t kThumbRgb = 0x808080;
}  // namespace

VekUCScrollBar* VekUCScrollBar::Create(VekKIVEngine* engine, VekKIVFrame* frame) {
    return frame ? new VekUCScrollBar(engine, frame) : nullptr;
}

void VekUCScrollBar::SetMax(int32_t max) {
    // The maximum has to be set before a position that needs it, as SetPosition clamps to it.
    // Lowering it may pull the position down without telling the listener.
    m_max = std::max(0, max);
    m_position = std::min(m_position, m_max);
}

void VekUCScrollBar::SetBodySize(int32_t size) { m_bodySize = std::clamp(size, 0, 65536); }

void VekUCScrollBar::SetPosition(int32_t position) { m_position = std::clamp(position, 0, m_max); }

int32_t VekUCScrollBar::ThumbLength() const {
    int32_t track = TrackLength();
    // The body size is a share in 65536ths: a track of 200 with 16384 gives a thumb of 50.
    int64_t thumb = int64_t(track) * m_bodySize / 65536;
    // The lower bound shrinks with a track shorter than kMinThumb, as clamp needs its bounds in
    // order.
    return int32_t(std::clamp<int64_t>(thumb, std::min(kMinThumb, track), std::max(track, 0)));
}

int32_t VekUCScrollBar::ThumbOffset() const {
    if (m_max <= 0) return 0;
    // With track 200, thumb 50 and position 30 of 100, the offset is 150 * 30 / 100 = 45.
    return int32_t(int64_t(TrackLength() - ThumbLength()) * m_position / m_max);
}

void VekUCScrollBar::Paint() {
    ZelCanvas* canvas = GetCanvas();
    if (!m_visible || !canvas || m_size.x <= 0 || m_size.y <= 0) return;
    ZelPoint p;
    ClientToScreen(&p);
    int32_t offset = ThumbOffset();
    int32_t length = ThumbLength();
    int32_t tx = IsVertical() ? p.x : p.x + offset;
    int32_t ty = IsVertical() ? p.y + offset : p.y;
    int32_t tw = IsVertical() ? m_size.x : length;
    int32_t th = IsVertical() ? length : m_size.y;
    VekKIV3x3Item* track = GetFrame() ? GetFrame()->items[0].Get() : nullptr;
    VekKIV3x3Item* thumb = GetFrame() ? GetFrame()->items[1].Get() : nullptr;
    if (track && !track->IsEmpty()) kivDraw3x3(canvas, track, p.x, p.y, m_size.x, m_size.y);
    else canvas->FillRect(p.x, p.y, p.x + m_size.x - 1, p.y + m_size.y - 1, canvas->GetRealColor(kTrackRgb));
    if (thumb && !thumb->IsEmpty()) kivDraw3x3(canvas, thumb, tx, ty, tw, th);
    else if (th > 0 && tw > 0) canvas->FillRect(tx, ty, tx + tw - 1, ty + th - 1, canvas->GetRealColor(kThumbRgb));
}

void VekUCScrollBar::DragTo(const ZelPoint& screen) {
    ZelPoint o;
    ClientToScreen(&o);
    int32_t along = IsVertical() ? screen.y - o.y : screen.x - o.x;
    int32_t room = TrackLength() - ThumbLength();
    // Centres the thumb on the pen: 70 along that same track gives (70 - 25) * 100 / 150 = 30. A
    // thumb that fills the track leaves no room, which would divide by zero.
    int64_t position = room > 0 ? int64_t(along - ThumbLength() / 2) * m_max / room : 0;
    int32_t old = m_position;
    SetPosition(int32_t(std::clamp<int64_t>(position, 0, m_max)));
    if (m_position != old && m_listener) m_listener->OnCommand(CommandId(), m_position, 0);
}

int32_t VekUCScrollBar::HandleMsg(uint32_t msg, intptr_t p1, intptr_t) {
    if (msg != MSG_PEN_DOWN && msg != MSG_PEN_OTHER && msg != MSG_PEN_UP) return 0;
    ZelPoint pt(PenX(p1), PenY(p1));
    if (msg == MSG_PEN_DOWN) {
        if (!InClient(pt)) return 0;
        m_dragging = true;
        DragTo(pt);
        return 1;
    }
    // Once a drag has begun, the pen is followed even outside the bar.
    if (!m_dragging) return 0;
    if (msg == MSG_PEN_UP) m_dragging = false;
    else DragTo(pt);
    return 1;
}
