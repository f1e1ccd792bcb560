#pragma once
#include <cstdint>

// Told by a scroll bar of the position the user moved it to.
class CommandListener {
public:
    virtual int32_t OnCommand(int32_t commandId, intptr_t value, intptr_t extra) = 0;

protected:
    virtual ~CommandListener() = default;
};
