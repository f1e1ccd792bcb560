/*
 * Draws an image and caption picked from four per-state sets, and turns key and pen messages into
 * changes of the checked value. HandleMsg runs Activate first and reports state 1 only if the
 * value changed, so the listener already sees the new value; a pen press is reported as state 0
 * and changes nothing but the pressed mark. The width follows the caption through SizeToCaption.
 */
#include "view/CheckBox.h"

#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekKIVFrame.h"
#include "vekstdui/VekUCMessages.h"
#include "vekstdui/kivDraw.h"
#include "view/CheckListener.h"
#include "zelcore/ZelCanvas.h"

namespace {
bool ValidIndex(int32_t index) { return index >= 0 && index < CheckBox::kStates; }
}  // namespace

CheckBox::CheckBox(VekKIVEngine* engine, VekKIVFrame* frame) : VekUCNode(engine, frame) {
    m_mode = kMode3x3;
    for (int32_t i = 0; i < kStates; ++i) {
        m_images[i] = frame->images[i];
        m_fonts[i] = frame->fonts[i];
        m_colours[i] = frame->captionColors[i];
    }
    m_hAlign = frame->hAlign;
    m_vAlign = frame->vAlign;
    m_radio = frame->radio ? 1 : 0;
    m_checked = frame->checked ? 1 : 0;
    // Comes last because SetCaption measures with font 0 and image 0, which the loop above fills
    // in.
    SetCaption(frame->caption);
}

CheckBox* CheckBox::Create(VekKIVEngine* engine, VekKIVFrame* frame) {
    return frame ? new CheckBox(engine, frame) : nullptr;
}

void CheckBox::Free() {
    for (int32_t i = 0; i < kStates; ++i) {
        m_images[i].Reset();
        m_fonts[i].Reset();
    }
    VekUCNode::Free();
}

ZelString CheckBox::GetDumpText() const {
    ZelString text(m_radio ? u"radio " : u"check ");
    text += m_checked ? u"on " : u"off ";
    return text + Quoted(m_caption);
}

void CheckBox::SetCaption(const ZelString& caption) {
    m_caption = caption;
    SizeToCaption();
}

int32_t CheckBox::SetColor(int32_t index, uint32_t rgb) {
    if (!ValidIndex(index)) return -1;
    m_colours[index] = rgb;
    return 0;
}

uint32_t CheckBox::GetColor(int32_t index) const { return ValidIndex(index) ? m_colours[index] : 0; }

int32_t CheckBox::SetImage(int32_t index, ZelImage* image) {
    if (!ValidIndex(index)) return -1;
    // Does not measure again: after a change of image 0 the width is stale until SizeToCaption
    // runs.
    m_images[index].Set(image);
    return 0;
}

int32_t CheckBox::SetFont(int32_t index, ZelFont* font) {
    if (!ValidIndex(index)) return -1;
    m_fonts[index].Set(font);
    return 0;
}

ZelImage* CheckBox::GetImage(int32_t index) const { return ValidIndex(index) ? m_images[index].Get() : nullptr; }

ZelFont* CheckBox::GetFont(int32_t index) const { return ValidIndex(index) ? m_fonts[index].Get() : nullptr; }

void CheckBox::SizeToCaption() {
    if (!m_fonts[0]) return;
    // Summed in 64 bits and capped below, since text plus image could pass the 32-bit range; the
    // height is left as it was.
    int64_t width = m_fonts[0]->GetTextSize(m_caption).x;
    if (m_images[0]) width += m_images[0]->GetWidth();
    SetSize(ZelPoint(int32_t(width > INT32_MAX ? INT32_MAX : width), m_size.y));
}

void CheckBox::Paint() {
    ZelCanvas* canvas = GetCanvas();
    if (!m_visible || !canvas) return;
    const int32_t s = StateIndex();
    ZelPoint p;
    ClientToScreen(&p);
    ZelRect saved;
    canvas->GetClip(&saved);
    // The minus one makes the right and bottom edges the last pixels inside: at x 10 with width 20
    // the clip ends at 29.
    canvas->SetClipIn(ZelRect(p.x, p.y, p.x + m_size.x - 1, p.y + m_size.y - 1));
    ZelImage* image = m_images[s].Get();
    const int32_t iw = image ? image->GetWidth() : 0;
    const int32_t ih = image ? image->GetHeight() : 0;
    int32_t tw = 0, th = 0;
    if (ZelFont* font = m_fonts[s].Get()) {
        canvas->SetFont(font);
        ZelPoint size = canvas->GetTextSize(m_caption);
        tw = size.x;
        th = size.y;
        font->SetColor(GetEngine() ? GetEngine()->ConvertColor(m_colours[s]) : m_colours[s]);
    }
    const int32_t cw = iw + tw;
    int32_t ix = p.x;
    // Image and text are placed as one run: in a box 100 wide, an image of 16 and text of 40 leave
    // 44, so the image starts 22 in and the text 38 in.
    if (m_hAlign == 1) ix = p.x + ((m_size.x - cw) >> 1);
    else if (m_hAlign == 2) ix = p.x + m_size.x - cw;
    int32_t ty = p.y, iy = p.y;
    if (m_vAlign == 1) {
        // Text and image are centred each by its own height, so the shorter one sits midway beside
        // the taller.
        ty = p.y + ((m_size.y - th) >> 1);
        iy = p.y + ((m_size.y - ih) >> 1);
    } else if (m_vAlign == 2) {
        ty = p.y + m_size.y - th;
        iy = p.y + m_size.y - ih;
    }
    if (iw != 0) kivDrawImage(canvas, image, ix, iy, iw, ih);
    if (tw != 0) canvas->DrawText(ix + iw, ty, m_caption);
    canvas->SetClip(saved);
}

bool CheckBox::Activate() {
    // A checked radio button stays checked, and false keeps the listener from being told again.
    if (m_radio && m_checked) return false;
    m_checked = m_radio ? 1 : 1 - m_checked;
    return true;
}

void CheckBox::Notify(int32_t state) {
    // The listener runs before the other tests, so a dispatch stopped during its call also holds
    // back the post. Without a listener nothing is posted.
    if (m_listener && m_listener->OnCheck(CommandId(), state, 0) != 0 && !DispatchStopped() && GetEngine())
        GetEngine()->PostMessage(uint32_t(CommandId()), state, 0);
}

int32_t CheckBox::HandleMsg(uint32_t msg, intptr_t p1, intptr_t) {
    if (!m_enabled) return 0;
    // The listener may replace the page and free this box's tree.
    AddRef();
    int32_t result = 0;
    if (msg == MSG_KEY_UP && p1 == KEY_SELECT) {
        if (Activate()) Notify(1);
    } else if (msg == MSG_PEN_DOWN && InClient(ZelPoint(PenX(p1), PenY(p1)))) {
        m_pressed = 1;
        Notify(0);
    } else if (msg == MSG_PEN_UP && m_pressed && InClient(ZelPoint(PenX(p1), PenY(p1)))) {
        m_pressed = 0;
        if (Activate()) Notify(1);
        result = 1;
    }
    // This may delete the box, so the result is kept in a local and no member is touched
    // afterwards.
    Release();
    return result;
}
