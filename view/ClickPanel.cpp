#include "view/ClickPanel.h"

#include "vekstdui/VekUCMessages.h"
#include "view/PanelClickListener.h"

ClickPanel::ClickPanel(VekKIVEngine* engine, VekKIVFrame* frame) : VekUCPanel(engine, frame) { m_mode = kMode3x3; }

ClickPanel* ClickPanel::Create(VekKIVEngine* engine, VekKIVFrame* frame) { return new ClickPanel(engine, frame); }

int32_t ClickPanel::HandleMsg(uint32_t msg, intptr_t p1, intptr_t) {
    // The listener may replace the page and free this panel's tree; the
    // reference keeps the panel until its state is written.
    AddRef();
    if (msg == MSG_KEY_DOWN && p1 == KEY_SELECT) {
        m_pressed = 1;
    } else if (msg == MSG_KEY_UP && p1 == KEY_SELECT) {
        if (m_pressed && m_listener) m_listener->OnPanelClick(0, 1);
        m_pressed = 0;
    } else if (msg == MSG_PEN_DOWN && InClient(ZelPoint(PenX(p1), PenY(p1)))) {
        m_pressed = 1;
        if (m_listener) m_listener->OnPanelClick(0, 0);
    } else if (msg == MSG_PEN_UP) {
        if (m_pressed && m_listener && InClient(ZelPoint(PenX(p1), PenY(p1)))) m_listener->OnPanelClick(0, 1);
        m_pressed = 0;
    }
    Release();
    return 0;
}
