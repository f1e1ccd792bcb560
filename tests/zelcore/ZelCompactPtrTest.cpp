/*
 * Builds a chain of nodes in one small pool and checks that their compact links read back as the
 * pointers stored in them. Both tests share the pool, and Thing names that pool's range as the one
 * its links belong to, so nodes are taken with AllocInRange and given back with Free.
 */
#include "zelcore/ZelCompactPtr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "zelcore/ZelAddressSanitizer.h"
#include "zelcore/ZelSmallPool.h"

namespace {

ZelSmallPool& TestPool() {
    // 64 << 20 is 64 MiB. The pool is never deleted, so the range that CompactRange keeps stays
    // valid until the process ends.
    static ZelSmallPool* pool = new ZelSmallPool(size_t(64) << 20);
    return *pool;
}

struct Thing {
    static const ZelSmallPool::Range& CompactRange() {
        static const ZelSmallPool::Range range = TestPool().GetRange();
        return range;
    }
    int64_t value;
    ZelCompactPtr<Thing> next;
};

Thing* MakeThing(size_t size, int64_t value) {
    auto* thing = new (TestPool().AllocInRange(size)) Thing{value, nullptr};
    return thing;
}

TEST(ZelCompactPtr, LinksReadBackAsThePointersTheyWereGivenAcrossBlocksAndClasses) {
    if (!ZEL_ADDRESS_SANITIZER) {
        EXPECT_EQ(sizeof(ZelCompactPtr<Thing>), 4u);
    }
    ZelCompactPtr<Thing> none;
    EXPECT_EQ(none.Get(), nullptr);
    // A chain over many blocks of several classes, the first slot of the
    // range among them.
    std::vector<Thing*> things;
    // i % 5 adds 0 to 32 bytes, so neighbours in the chain differ in size.
    for (int64_t i = 0; i < 40000; ++i) things.push_back(MakeThing(sizeof(Thing) + size_t(i % 5) * 8, i));
    for (size_t i = 0; i + 1 < things.size(); ++i) things[i]->next = things[i + 1];
    int64_t count = 0;
    for (Thing* t = things[0]; t; t = t->next, ++count) ASSERT_EQ(t->value, count);
    EXPECT_EQ(count, int64_t(things.size()));
    things.back()->next = things.front();
    EXPECT_EQ(things.back()->next->value, 0);
    things.back()->next = nullptr;
    EXPECT_FALSE(things.back()->next);
    for (Thing* t : things) TestPool().Free(t);
}

TEST(ZelCompactPtrDeathTest, ALinkOutsideItsPoolAndARequestTheRangeCannotServeEndTheProcess) {
    if (ZEL_ADDRESS_SANITIZER) GTEST_SKIP() << "plain pointers under the sanitizer";
    Thing onTheStack{1, nullptr};
    // The death check runs the statement in a child process, so this test goes on afterwards.
    EXPECT_DEATH(ZelCompactPtr<Thing>{&onTheStack}, "outside its pool");
    EXPECT_DEATH(TestPool().AllocInRange(ZelSmallPool::kMaxSize + 1), "out of memory");
}

}  // namespace
