#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "zelcore/ZelObject.h"

// A recursive lock: the thread that holds it may lock it again, and it is
// free once every Lock has its Unlock.
class ZelMutex : public ZelObject {
public:
    static ZelMutex* Create();

    void Free() override;
    void Releasei() override;
    // A mutex given up while its holder still has it locked (a session freed
    // between locking and unlocking) is unlocked first.
    ~ZelMutex() override;

    int32_t Lock();
    // -1 when the calling thread does not hold the lock.
    int32_t Unlock();

private:
    ZelMutex() = default;

    std::recursive_mutex m_mutex;
    std::atomic<std::thread::id> m_owner{};
    int32_t m_depth = 0;  // changed only by the holder
};
