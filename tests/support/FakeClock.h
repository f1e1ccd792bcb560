#pragma once
#include <cstdint>

#include "zelcore/ZelOSUtil.h"

// The core clock replaced for the life of the object: ZelOSUtil::GetTimer
// reads FakeClock::now.
class FakeClock {
public:
    explicit FakeClock(uint32_t start) {
        now = start;
        ZelOSUtil::SetClock(Read);
    }
    ~FakeClock() { ZelOSUtil::SetClock(nullptr); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    static inline uint32_t now = 0;

private:
    static uint64_t Read() { return now; }
};
