#pragma once
#include <cstdint>

#include "document/Element.h"

// "event": once more than "timeout" milliseconds have passed since it was
// parsed, goes back, home, reloads or opens its href ("type" back, gohome,
// refresh, else the href). It acts once: firing and stopping the page
// disarm it. It is on its page's tick list while it is armed.
class EventElement : public Element {
public:
    enum Type : int32_t { kOpen = 0, kBack = 1, kHome = 2, kRefresh = 3 };

    static Element* Create();

    void Releasei() override { delete this; }
    int32_t ParseTag(const Markup& markup) override;
    int32_t Tick() override;
    void Stop() override { Disarm(); }
    void Fire();

private:
    EventElement() = default;
    ~EventElement() override { Disarm(); }

    void Disarm();

    int32_t m_type = kOpen;
    int32_t m_timeout = 0;
    int32_t m_armed = 0;
    uint32_t m_start = 0;
};
