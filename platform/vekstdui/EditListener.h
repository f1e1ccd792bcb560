#pragma once
#include <cstdint>

class VekUCEditBox;

// Told by an edit box when it is selected (state 0) and after its text was
// edited.
class EditListener {
public:
    virtual int32_t OnEditSelect(VekUCEditBox*, int32_t) { return 0; }
    virtual int32_t OnEditChange(VekUCEditBox*) { return 0; }

protected:
    virtual ~EditListener() = default;
};
