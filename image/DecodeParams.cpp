/*
 * Forwards a codec operation's events to its listener, dropping them when it is null.
 */
#include "image/DecodeParams.h"

#include "image/DecodeListener.h"

void DecodeParams::Tell(int32_t code, void* data) {
    if (m_listener) m_listener->OnDecodeEvent(code, data);
}
