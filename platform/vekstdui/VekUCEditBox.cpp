/*
 * Shows wrapped text and hands editing over to the host's text entry. Changes to the text, the
 * width or password mode go through Rewrap, which rebuilds m_lines, and Paint draws only those
 * prepared lines. A press followed by a release runs Activate, which tells the listener, asks for
 * new text and stores it if accepted.
 */
#include "vekstdui/VekUCEditBox.h"

#include <algorithm>

#include "vekstdui/EditListener.h"
#include "vekstdui/VekKIV3x3Item.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekKIVFrame.h"
#include "vekstdui/VekTextEntry.h"
#include "vekstdui/VekUCMessages.h"
#include "vekstdui/VekUCTextWraper.h"
#include "vekstdui/kivDraw.h"
#include "zelcore/ZelCanvas.h"
#include "zelcore/ZelFont.h"

VekUCEditBox::VekUCEditBox(VekKIVEngine* engine, VekKIVFrame* frame) : VekUCNode(engine, frame) {
    if (!frame) return;
    m_colours[0] = m_colours[1] = frame->textColor;
    // The frame's height wins, then the font's plus 4; with neither, the default of 16 stays.
    if (frame->lineHeight > 0) m_lineHeight = frame->lineHeight;
    else if (ZelFont* font = GetFont(0)) m_lineHeight = font->GetMetrics(-1) + 4;
}

VekUCEditBox* VekUCEditBox::Create(VekKIVEngine* engine, VekKIVFrame* frame) { return new VekUCEditBox(engine, frame); }

ZelFont* VekUCEditBox::GetFont(int32_t state) const {
    if (!GetFrame() || state < 0 || state > 1) return nullptr;
    return (GetFrame()->fonts[state] ? GetFrame()->fonts[state] : GetFrame()->fonts[0]).Get();
}

VekKIV3x3Item* VekUCEditBox::Get3x3(int32_t state) const {
    if (!GetFrame() || state < 0 || state > 1) return nullptr;
    return (GetFrame()->items[state] ? GetFrame()->items[state] : GetFrame()->items[0]).Get();
}

void VekUCEditBox::SetColor(int32_t state, uint32_t rgb) {
    if (state == 0 || state == 1) m_colours[state] = rgb;
}

void VekUCEditBox::SetPasswdEdit(int32_t flag) {
    m_password = flag ? 1 : 0;
    Rewrap();
}

int32_t VekUCEditBox::SetText(const ZelString& text, int32_t) {
    m_text = text;
    Rewrap();
    return 0;
}

void VekUCEditBox::SetSize(const ZelPoint& size) {
    // Only the width affects wrapping. The base class stores the new size first because Rewrap
    // reads m_size.
    bool rewrap = size.x != m_size.x;
    VekUCNode::SetSize(size);
    if (rewrap) Rewrap();
}

void VekUCEditBox::Rewrap() {
    VekKIV3x3Item* item = Get3x3(State());
    // A 100 wide box whose item has edges of 6 and 6 wraps at 88.
    int32_t width = m_size.x - (item ? item->GetLeft() + item->GetRight() : 0);
    ZelString shown = m_text;
    if (m_password) {
        // Masking comes before wrapping, so lines break by the width of the stars; spaces are
        // masked too.
        for (int32_t i = 0; i < shown.GetLength(); ++i) shown.GetData()[i] = u'*';
    }
    VekUCTextWraper::WrapTextToLines(GetFont(State()), shown, m_lines, width);
    // A first word too long for the box starts on the first line anyway.
    if (m_lines.GetCount() > 1 && m_lines.GetAt(0)->IsEmpty()) m_lines.RemoveAt(0, 1);
}

void VekUCEditBox::Paint() {
    ZelCanvas* canvas = GetCanvas();
    if (!m_visible || !canvas) return;
    ZelPoint p;
    ClientToScreen(&p);
    VekKIV3x3Item* item = Get3x3(State());
    if (m_mode == kMode3x3) kivDraw3x3(canvas, item, p.x, p.y, m_size.x, m_size.y);
    ZelFont* font = GetFont(State());
    // Leaving here is fine for the clip, which has not been changed yet.
    if (!font || m_size.x <= 0 || m_size.y <= 0) return;
    int32_t left = item ? item->GetLeft() : 0;
    int32_t right = item ? item->GetRight() : 0;
    int32_t top = item ? item->GetTop() : 0;
    ZelRect saved;
    canvas->GetClip(&saved);
    // The right and bottom edges are inclusive: a box at x 10 that is 50 wide ends at 59.
    canvas->SetClipIn(ZelRect(p.x, p.y, p.x + m_size.x - 1, p.y + m_size.y - 1));
    canvas->SetFont(font);
    font->SetColor(GetEngine() ? GetEngine()->ConvertColor(m_colours[State()]) : m_colours[State()]);
    // Centres the glyphs in the line: height 20 with a 16 high font gives 2.
    int32_t offset = (m_lineHeight - font->GetMetrics(-1)) / 2;
    for (int32_t i = 0; i < m_lines.GetCount(); ++i) {
        int32_t y = p.y + top + i * m_lineHeight + offset;
        if (y > saved.bottom) break;
        const ZelString& line = *m_lines.GetAt(i);
        int32_t room = m_size.x - left - right - canvas->GetTextSize(line).x;
        // With width 100, edges of 5 and 5 and a 40 wide line, room is 50: centred text starts at
        // 30, right-aligned text at 55.
        int32_t x = p.x + left + (m_align == 1 ? room / 2 : m_align == 2 ? room : 0);
        canvas->DrawText(x, y, line);
    }
    canvas->SetClip(saved);
}

void VekUCEditBox::Activate() {
    // The listener may close the form and release this box.
    AddRef();
    if (m_listener) m_listener->OnEditSelect(this, 0);
    VekTextEntry* entry = GetEngine() ? GetEngine()->GetTextEntry() : nullptr;
    // The entry works on a copy, so a refused edit leaves m_text as it was.
    ZelString text = m_text;
    // Both the listener and the text entry can close the form, so the stop flag is tested before
    // asking and again before the answer is used.
    if (entry && !DispatchStopped() && entry->EnterText(this, text) != 0 && !DispatchStopped()) {
        // Stored before OnEditChange, so the listener reads the new text from the box.
        SetText(text, 0);
        if (m_listener) m_listener->OnEditChange(this);
    }
    Release();
}

int32_t VekUCEditBox::HandleMsg(uint32_t msg, intptr_t p1, intptr_t) {
    if (!m_enabled) return 0;
    bool pen = msg == MSG_PEN_DOWN || msg == MSG_PEN_UP;
    if (pen && !InClient(ZelPoint(PenX(p1), PenY(p1)))) {
        // Lifting the pen outside cancels the press without activating.
        if (msg == MSG_PEN_UP) m_pressed = false;
        return 0;
    }
    bool select = (msg == MSG_KEY_DOWN || msg == MSG_KEY_UP) && p1 == KEY_SELECT;
    if (msg == MSG_PEN_DOWN || (select && msg == MSG_KEY_DOWN)) {
        m_pressed = true;
        return 1;
    }
    if ((msg == MSG_PEN_UP || (select && msg == MSG_KEY_UP)) && m_pressed) {
        // Cleared before Activate, whose final Release may delete the box; nothing after it
        // touches a member.
        m_pressed = false;
        Activate();
        return 1;
    }
    return 0;
}
