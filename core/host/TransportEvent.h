#pragma once
#include <cstdint>

// One transport event passed on by an HTTP stream with STREAM_NET_EVENT. It
// lives only for that call; a listener that answers writes its answer into
// result and also returns it.
struct TransportEvent {
    int32_t code = 0;     // the NET_ code
    intptr_t data = 0;    // a pointer or a number, as the code defines
    intptr_t size = 0;    // a length, 0, or (body query) an int32_t* receiving one
    int32_t result = 0;
};
