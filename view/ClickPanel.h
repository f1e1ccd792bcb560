#pragma once
#include <cstdint>

#include "vekstdui/VekUCPanel.h"

class PanelClickListener;

// A panel (an image's) that reports presses: a pen press inside (state 0),
// a pen release inside after it or the select key released after its press
// (state 1).
class ClickPanel : public VekUCPanel {
public:
    static ClickPanel* Create(VekKIVEngine* engine, VekKIVFrame* frame);

    void Releasei() override { delete this; }
    // Always 0, so others see the message too.
    int32_t HandleMsg(uint32_t msg, intptr_t p1, intptr_t p2) override;

    void SetClickListener(PanelClickListener* listener) { m_listener = listener; }
    PanelClickListener* GetClickListener() const { return m_listener; }

private:
    ClickPanel(VekKIVEngine* engine, VekKIVFrame* frame);
    ~ClickPanel() override = default;

    PanelClickListener* m_listener = nullptr;
    int32_t m_pressed = 0;
};
