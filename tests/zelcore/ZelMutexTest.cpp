#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>

#include <thread>

#include "zelcore/ZelMutex.h"

namespace {
// Counts this thread's unlocks of system mutexes while it is 0 or more.
thread_local int t_unlocks = -1;
}  // namespace

// Stands in for the system's unlock, so that the test sees a mutex given up
// while locked being unlocked on its way out.
extern "C" int pthread_mutex_unlock(pthread_mutex_t* mutex) {
    static auto* system = reinterpret_cast<int (*)(pthread_mutex_t*)>(dlsym(RTLD_NEXT, "pthread_mutex_unlock"));
    if (t_unlocks >= 0) ++t_unlocks;
    return system(mutex);
}

TEST(ZelMutex, RecursiveAndOwnedByItsHolder) {
    ZelMutex* m = ZelMutex::Create();
    EXPECT_EQ(m->Lock(), 0);
    EXPECT_EQ(m->Lock(), 0) << "the holder may lock again";
    int32_t foreign = 0;
    std::thread([&] { foreign = m->Unlock(); }).join();
    EXPECT_EQ(foreign, -1) << "only the holder unlocks";
    EXPECT_EQ(m->Unlock(), 0);
    EXPECT_EQ(m->Unlock(), 0);
    EXPECT_EQ(m->Unlock(), -1) << "nothing left to unlock";

    // Free once every lock has its unlock: another thread gets it.
    std::thread([&] {
        EXPECT_EQ(m->Lock(), 0);
        EXPECT_EQ(m->Unlock(), 0);
    }).join();

    // Given up while locked twice: unlocked twice on the way out.
    m->Lock();
    m->Lock();
    t_unlocks = 0;
    m->Release();
    int unlocks = t_unlocks;
    t_unlocks = -1;
    EXPECT_GE(unlocks, 2);
}
