#pragma once
#include <cstdint>

class VekUCEditBox;
class ZelString;

// The host's text entry: an edit box that is activated asks it for the new
// text. A non-zero answer means text now holds what the user entered.
class VekTextEntry {
public:
    virtual int32_t EnterText(VekUCEditBox* box, ZelString& text) = 0;

protected:
    virtual ~VekTextEntry() = default;
};
