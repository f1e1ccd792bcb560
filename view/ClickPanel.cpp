#include "view/ClickPanel.h"

#include "view/PanelClickListener.h"
#include "view/PressTracker.h"

ClickPanel::ClickPanel(VekKIVEngine* engine, VekKIVFrame* frame) : VekUCPanel(engine, frame) { m_mode = kMode3x3; }

ClickPanel* ClickPanel::Create(VekKIVEngine* engine, VekKIVFrame* frame) { return new ClickPanel(engine, frame); }

int32_t ClickPanel::HandleMsg(uint32_t msg, intptr_t p1, intptr_t) {
    // The listener may replace the page and free this panel's tree; the
    // reference keeps the panel until its state is written.
    AddRef();
    PressTracker::Handle(*this, m_pressed, msg, p1, [this](int32_t state) {
        if (m_listener) m_listener->OnPanelClick(0, state);
    });
    Release();
    return 0;
}
