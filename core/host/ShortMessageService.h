#pragma once
#include <cstdint>

#include "zelcore/ZelObject.h"

class SendResultListener;
class ZelString;

// The message plug-in's short-message service (SVC_SHORT_MESSAGE, counted).
// The service asks the user itself, showing the recipient and the text,
// before it sends anything; a page cannot word or skip that question. The
// outcome comes later, from a host tick, never from inside Send, and only
// to the listener whose message it is.
class ShortMessageService : public ZelObject {
public:
    virtual int32_t AddListener(SendResultListener* listener) = 0;
    // Also drops the outcomes still due to it.
    virtual int32_t RemoveListener(SendResultListener* listener) = 0;
    // -1 for a listener not added; 0 once the message is under way (its
    // outcome follows, also when the user declines it).
    virtual int32_t Send(SendResultListener* from, const ZelString& address, const ZelString& content) = 0;
};
