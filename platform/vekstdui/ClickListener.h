#pragma once
#include <cstdint>

// Told by a button when it is pressed (state 0) and released (state 1).
class ClickListener {
public:
    virtual int32_t OnClick(int32_t commandId, int32_t state, intptr_t extra) = 0;

protected:
    virtual ~ClickListener() = default;
};
