#pragma once
#include <cstdint>

class ZelControl;

// The host's side of ZelControl::PostMessage: the host registers one on each
// control it embeds and answers every notification before it returns,
// writing into the record that arg points to where the code asks for it.
// It never releases, stops or navigates the control from inside the call.
class ZelControlSink {
public:
    virtual intptr_t OnControlMessage(ZelControl* control, uint32_t code, intptr_t arg) = 0;

protected:
    virtual ~ZelControlSink() = default;
};
