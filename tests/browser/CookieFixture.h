#pragma once
#include <cstdint>
#include <string>

#include "browser/CookieJar.h"
#include "core/host/ZelEngine.h"

// The cookie tests' clock: GetTimer64 answers now while a fixture lives.
class CookieClock {
public:
    CookieClock();
    ~CookieClock();
    CookieClock(const CookieClock&) = delete;
    CookieClock& operator=(const CookieClock&) = delete;

    static uint64_t now;
};

// An engine for the cookie store's owner: only its presence counts.
class CookieOwner : public ZelEngine {
public:
    uint32_t GetVersion() override { return 1; }
    int32_t GetIniPath(ZelString& out) override;
    void* QueryObject(const ObjectId*) override { return nullptr; }
};

// "name=value" of every cookie the jar holds, in its order, blank-separated.
std::string JarText(const CookieJar& jar);
