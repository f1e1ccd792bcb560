#pragma once
#include <cstdint>

// The host's user-interface requests (SVC_HOST_UI). The host shows what is
// asked and answers before Request returns.
//
//   code                 data                              arg4                       result
//   MSG_REQ_MESSAGE_BOX  const ZelString* text             2 asks yes/no, 0 shows     with 2: non-zero = yes
//   MSG_REQ_OPEN_FILE    ZelStrings*: value, then filters  ZelString* chosen path     non-zero = chosen
//   MSG_REQ_LIST_PICKER  ZelStrings*: heading, captions    current option index       chosen index or -1
//   MSG_REQ_WAIT_NOTE    const ZelString* text             2 send starts, 0 it ended  ignored
inline constexpr uint32_t MSG_REQ_OPEN_FILE = 0x80000007;
inline constexpr uint32_t MSG_REQ_MESSAGE_BOX = 0x80000009;
inline constexpr uint32_t MSG_REQ_LIST_PICKER = 0x80000016;
inline constexpr uint32_t MSG_REQ_WAIT_NOTE = 0x80000023;

class HostUi {
public:
    // The first argument is always 0.
    virtual int32_t Request(int32_t zero, uint32_t code, void* data, intptr_t arg4) = 0;

protected:
    virtual ~HostUi() = default;
};
