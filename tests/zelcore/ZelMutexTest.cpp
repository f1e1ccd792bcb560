#include <gtest/gtest.h>

#include <thread>

#include "zelcore/ZelMutex.h"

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

    m->Lock();
    m->Release();  // given up while locked: unlocked on the way out
}
