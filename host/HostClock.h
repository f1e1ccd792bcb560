#pragma once
#include <atomic>
#include <cstdint>

// The clock behind the plug-in's timer while the host runs: the monotonic
// clock plus the time that the host's scripted ticks moved it on, so that a
// script can let seconds pass in a few milliseconds and see the same timers
// fire on every run.
class HostClock {
public:
    // Installs the host's clock; the destructor puts the monotonic one back.
    HostClock();
    ~HostClock();
    HostClock(const HostClock&) = delete;
    HostClock& operator=(const HostClock&) = delete;

    void Advance(uint32_t ms);

private:
    static uint64_t Now();

    static std::atomic<uint64_t> s_skipped;
};
