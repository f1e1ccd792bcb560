#pragma once
#include <cstdint>

// Told by a click panel that the pen pressed it (state 0), or that it was
// released or activated (state 1). The first argument is always 0.
class PanelClickListener {
public:
    virtual int32_t OnPanelClick(int32_t zero, int32_t state) = 0;

protected:
    virtual ~PanelClickListener() = default;
};
