/*
 * Turns key and pen input into press and release notices, and paints the button from the resulting
 * state. HandleMsg changes m_pressed, GetState combines it with the enabled and focused flags, and
 * Paint uses that one number to pick the item, font and caption colour. Fonts and items are read
 * from the frame at each use, while caption and colours are copied at construction and can then be
 * changed per button.
 */
#include "vekstdui/VekUCButton.h"

#include "vekstdui/ClickListener.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekKIVFrame.h"
#include "vekstdui/VekUCMessages.h"
#include "vekstdui/kivDraw.h"
#include "zelcore/ZelCanvas.h"
#include "zelcore/ZelFont.h"

VekUCButton::VekUCButton(VekKIVEngine* engine, VekKIVFrame* frame) : VekUCNode(engine, frame) {
    for (int32_t i = 0; i < kStates; ++i) m_captionColours[i] = frame ? frame->captionColors[i] : 0;
    if (frame && !frame->caption.IsEmpty()) m_caption = frame->caption;
}

VekUCButton* VekUCButton::Create(VekKIVEngine* engine, VekKIVFrame* frame) { return new VekUCButton(engine, frame); }

void VekUCButton::SetCaptionColor(int32_t state, uint32_t rgb) {
    if (state >= 0 && state < kStates) m_captionColours[state] = rgb;
}

uint32_t VekUCButton::GetCaptionColor(int32_t state) const {
    return state >= 0 && state < kStates ? m_captionColours[state] : 0;
}

int32_t VekUCButton::GetState() const {
    // Disabled outranks pressed, and pressed outranks focused.
    if (!m_enabled) return 3;
    if (m_pressed) return 2;
    return m_focused ? 1 : 0;
}

ZelFont* VekUCButton::GetFont(int32_t state) const {
    if (!GetFrame() || state < 0 || state >= kStates) return nullptr;
    return (GetFrame()->fonts[state] ? GetFrame()->fonts[state] : GetFrame()->fonts[0]).Get();
}

VekKIV3x3Item* VekUCButton::Get3x3(int32_t state) const {
    // Three items: normal, focused, pressed; a disabled button looks normal.
    if (!GetFrame() || state < 0 || state >= kStates) return nullptr;
    // State 3 has no item of its own and borrows item 0; fonts and colours do have a fourth entry.
    int32_t i = state == 3 ? 0 : state;
    return (GetFrame()->items[i] ? GetFrame()->items[i] : GetFrame()->items[0]).Get();
}

ZelRect VekUCButton::GetPadding() const { return GetFrame() ? GetFrame()->padding : ZelRect(); }

void VekUCButton::Paint() {
    ZelCanvas* canvas = GetCanvas();
    if (!m_visible || !canvas) return;
    ZelPoint p;
    ClientToScreen(&p);
    int32_t state = GetState();
    if (m_mode == kMode3x3) kivDraw3x3(canvas, Get3x3(state), p.x, p.y, m_size.x, m_size.y);
    ZelFont* font = GetFont(state);
    if (!font || m_caption.IsEmpty()) return;
    canvas->SetFont(font);
    // The font object belongs to the frame and may be shared, so its colour is set again before
    // each draw.
    font->SetColor(GetEngine() ? GetEngine()->ConvertColor(m_captionColours[state]) : m_captionColours[state]);
    ZelPoint text = canvas->GetTextSize(m_caption);
    // A 40 wide caption on a 100 wide button starts 30 in; one 60 wide on a 40 wide button starts
    // at -10 and spills equally on both sides.
    canvas->DrawText(p.x + (m_size.x - text.x) / 2, p.y + (m_size.y - text.y) / 2, m_caption);
}

void VekUCButton::Notify(int32_t state) {
    // The listener may drop the last other reference, so the button can be gone after Release and
    // callers must not touch members once Notify returns.
    AddRef();
    if (m_listener) m_listener->OnClick(CommandId(), state, 0);
    Release();
}

int32_t VekUCButton::HandleMsg(uint32_t msg, intptr_t p1, intptr_t) {
    if (!m_enabled) return 0;
    bool select = (msg == MSG_KEY_DOWN || msg == MSG_KEY_UP) && p1 == KEY_SELECT;
    bool pen = msg == MSG_PEN_DOWN || msg == MSG_PEN_UP;
    bool inside = pen && InClient(ZelPoint(PenX(p1), PenY(p1)));
    if ((select && msg == MSG_KEY_DOWN) || (msg == MSG_PEN_DOWN && inside)) {
        m_pressed = true;
        Notify(0);
        return 1;
    }
    if ((select && msg == MSG_KEY_UP) || msg == MSG_PEN_UP) {
        // A release counts only after a press that this button took.
        if (!m_pressed) return 0;
        // Cleared before the inside test, so a pen lifted elsewhere still ends the press.
        m_pressed = false;
        if (msg == MSG_PEN_UP && !inside) return 0;
        Notify(1);
        return 1;
    }
    return 0;
}
