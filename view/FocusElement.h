#pragma once
#include <cstdint>

// What the page view needs of the element behind a focus entry: it is told
// when the entry gains the focus (0xC1000006, focus in) or loses it
// (0xC1000007, focus out), with argument 0.
class FocusElement {
public:
    // The signature of the element interface's own HandleEvent, so that the
    // element's one operation serves both.
    virtual int32_t HandleEvent(uint32_t code, void* arg) = 0;

protected:
    virtual ~FocusElement() = default;
};
