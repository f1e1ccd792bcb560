#pragma once
#include <cstdint>

// Told by a check box that the pen went down on it (state 0) or that the
// user just changed it (state 1). A non-zero answer lets the box post its
// command id to the UI engine.
class CheckListener {
public:
    virtual int32_t OnCheck(int32_t commandId, int32_t state, intptr_t extra) = 0;

protected:
    virtual ~CheckListener() = default;
};
