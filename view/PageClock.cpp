/*
 * Reads the page's milliseconds from a replaceable source or the steady clock, in 32 bits that
 * wrap after 49.7 days.
 */
#include "view/PageClock.h"

#include <chrono>

namespace {
uint32_t (*g_source)() = nullptr;
}

uint32_t PageClock::Now() {
    if (g_source) return g_source();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    return uint32_t(ms.count());
}

void PageClock::SetSource(uint32_t (*source)()) { g_source = source; }
