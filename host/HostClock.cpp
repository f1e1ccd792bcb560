/*
 * Supplies the program's millisecond clock through a static function, so the skipped time is
 * static too and carries over from one HostClock to the next.
 */
#include "host/HostClock.h"

#include <chrono>

#include "zelcore/ZelOSUtil.h"

std::atomic<uint64_t> HostClock::s_skipped{0};

HostClock::HostClock() { ZelOSUtil::SetClock(&Now); }

HostClock::~HostClock() { ZelOSUtil::SetClock(nullptr); }

void HostClock::Advance(uint32_t ms) { s_skipped += ms; }

uint64_t HostClock::Now() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) + s_skipped.load();
}
