/*
 * Wraps a recursive mutex and records its owner and depth, so that Unlock can refuse a thread that
 * does not hold it.
 */
#include "zelcore/ZelMutex.h"

#include <cassert>

ZelMutex* ZelMutex::Create() { return new ZelMutex(); }

void ZelMutex::Free() {}

void ZelMutex::Releasei() { delete this; }

ZelMutex::~ZelMutex() {
    assert((m_depth == 0 || m_owner.load() == std::this_thread::get_id()) && "mutex destroyed while another thread holds it");
    while (m_depth > 0) Unlock();
}

int32_t ZelMutex::Lock() {
    m_mutex.lock();
    m_owner.store(std::this_thread::get_id());
    ++m_depth;
    return 0;
}

int32_t ZelMutex::Unlock() {
    if (m_owner.load() != std::this_thread::get_id()) return -1;
    // Must precede the unlock: afterwards another thread may already be setting both fields.
    if (--m_depth == 0) m_owner.store(std::thread::id());
    m_mutex.unlock();
    return 0;
}
