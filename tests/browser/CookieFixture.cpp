/*
 * Puts a hand-set timer under the cookie code, gives its store an owner without an ini path, and
 * turns jars into text that tests can compare.
 */
#include "CookieFixture.h"

#include "support/TestSupport.h"
#include "zelcore/ZelOSUtil.h"

uint64_t CookieClock::now = 0;

CookieClock::CookieClock() {
    // Past the 32-bit wrap, so that lifetimes are counted in 64 bits.
    now = 0x100000000ull + 5000;
    ZelOSUtil::SetClock([] { return now; });
}

CookieClock::~CookieClock() { ZelOSUtil::SetClock(nullptr); }

int32_t CookieOwner::GetIniPath(ZelString& out) {
    // An empty path still counts as success.
    out.Clear();
    return 0;
}

std::string JarText(const CookieJar& jar) {
    std::string text;
    for (const Cookie& c : jar.GetCookieList()) {
        if (!text.empty()) text += " ";
        text += ToUtf8(c.name) + "=" + ToUtf8(c.value);
    }
    return text;
}
