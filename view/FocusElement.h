#pragma once
#include <cstdint>

// What the page view needs of the element behind a focus entry: it is told
// when the entry gains the focus (0xC1000006, focus in) or loses it
// (0xC1000007, focus out), with argument 0.
class FocusElement {
public:
    virtual intptr_t HandleEvent(uint32_t code, intptr_t arg) = 0;

protected:
    virtual ~FocusElement() = default;
};
