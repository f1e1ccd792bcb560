#include "zelcore/ZelSmallPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "zelcore/ZelMem.h"
#include "zelcore/ZelObject.h"

namespace {

constexpr size_t kGrain = ZelSmallPool::kGrain;
constexpr size_t kMax = ZelSmallPool::kMaxSize;

bool Aligned(const void* p) { return reinterpret_cast<uintptr_t>(p) % kGrain == 0; }

TEST(ZelSmallPool, AFreedSlotServesTheNextRequestOfItsClassOnly) {
    ZelSmallPool pool;
    // Each pair shares a class; the next size up starts another.
    struct Case {
        size_t freed, same, other;
    };
    const Case cases[] = {
        {0, 1, kGrain + 1},
        {1, kGrain, kGrain + 1},
        {kGrain + 1, 2 * kGrain, 2 * kGrain + 1},
        {kMax - kGrain + 1, kMax, kMax + 1},
        {kMax, kMax - 1, kMax - kGrain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freed);
        void* p = pool.Alloc(c.freed);
        pool.Free(p);
        void* other = pool.Alloc(c.other);
        EXPECT_NE(other, p);
        void* same = pool.Alloc(c.same);
        EXPECT_EQ(same, p);
        pool.Free(same);
        pool.Free(other);
    }
}

TEST(ZelSmallPool, ManyObjectsAcrossBlocksStayApartAlignedAndAreReused) {
    ZelSmallPool pool;
    // Sizes at and around every class boundary, beyond the pool too.
    std::vector<size_t> sizes;
    for (size_t n = 1; n <= kMax + 2 * kGrain; n += kGrain - 1) sizes.push_back(n);
    struct Live {
        unsigned char* p;
        size_t n;
    };
    std::vector<Live> live;
    for (int round = 0; round < 300; ++round) {
        for (size_t n : sizes) {
            auto* p = static_cast<unsigned char*>(pool.Alloc(n));
            ASSERT_TRUE(Aligned(p)) << n;
            // A size of a type aligned to 16 gets a slot aligned to 16.
            if (n % 16 == 0) {
                ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << n;
            }
            std::memset(p, int(live.size() & 0xff), n);
            live.push_back({p, n});
        }
    }
    int32_t blocks = pool.GetBlockCount();
    EXPECT_GT(blocks, 1);
    for (size_t i = 0; i < live.size(); ++i) {
        for (size_t k = 0; k < live[i].n; ++k) {
            ASSERT_EQ(live[i].p[k], i & 0xff) << "slot " << i << " was overwritten";
        }
    }

    std::set<unsigned char*> before;
    for (const Live& l : live) {
        if (l.n <= kMax) before.insert(l.p);
        pool.Free(l.p);
    }
    // The same requests again come from the freed slots, not new blocks.
    std::set<unsigned char*> again;
    for (Live& l : live) {
        l.p = static_cast<unsigned char*>(pool.Alloc(l.n));
        if (l.n <= kMax) again.insert(l.p);
    }
    EXPECT_EQ(again, before);
    EXPECT_EQ(pool.GetBlockCount(), blocks);
    for (const Live& l : live) pool.Free(l.p);
}

TEST(ZelSmallPool, SlotSizeComesFromTheAddressAndAFullRangeFallsBackToTheCAllocator) {
    // Room for two blocks: the third class asked for goes to the C allocator.
    ZelSmallPool pool(2 * ZelSmallPool::kBlockSize);
    void* a = pool.Alloc(1);
    void* b = pool.Alloc(kMax);
    void* c = pool.Alloc(40);
    void* large = pool.Alloc(kMax + 1);
    EXPECT_EQ(pool.SlotSize(a), kGrain);
    EXPECT_EQ(pool.SlotSize(b), kMax);
    EXPECT_EQ(pool.SlotSize(c), 0u);
    EXPECT_EQ(pool.SlotSize(large), 0u);
    EXPECT_EQ(pool.SlotSize(nullptr), 0u);
    EXPECT_EQ(pool.GetBlockCount(), 2);
    std::memset(c, 7, 40);
    std::memset(large, 7, kMax + 1);
    for (void* p : {a, b, c, large}) pool.Free(p);
    // The classes that have a block still serve from it.
    EXPECT_EQ(pool.Alloc(kGrain), a);
}

TEST(ZelSmallPool, ReallocKeepsTheBytesAcrossClassesAndOutOfThePool) {
    // Grows a block through several classes into the C allocator and back,
    // checking the bytes written so far at every step.
    const size_t steps[] = {3, 16, 17, 200, 512, 513, 4000, 100, 1, 0, 64};
    unsigned char* p = nullptr;
    size_t kept = 0;
    for (size_t n : steps) {
        SCOPED_TRACE(n);
        p = static_cast<unsigned char*>(ZelMem::Realloc(p, n));
        ASSERT_NE(p, nullptr);
        for (size_t i = 0; i < kept && i < n; ++i) ASSERT_EQ(p[i], (i * 7) & 0xff) << i;
        for (size_t i = 0; i < n; ++i) p[i] = (i * 7) & 0xff;
        kept = n;
    }
    ZelMem::Free(p);
}

TEST(ZelSmallPool, ThreadsShareOnePoolWithoutLosingSlots) {
    ZelSmallPool pool;
    // Each thread fills its slots with its own byte, frees every other one
    // and takes new ones, then checks that no other thread wrote into them.
    auto work = [&pool](unsigned char mark, bool* intact) {
        std::vector<unsigned char*> mine;
        for (int round = 0; round < 2000; ++round) {
            size_t n = 1 + size_t(round * 37) % kMax;
            auto* p = static_cast<unsigned char*>(pool.Alloc(n));
            std::memset(p, mark, n);
            mine.push_back(p);
            if (round % 2) {
                pool.Free(mine[mine.size() - 2]);
                mine[mine.size() - 2] = nullptr;
            }
        }
        *intact = true;
        for (size_t i = 0; i < mine.size(); ++i) {
            if (!mine[i]) continue;
            size_t n = 1 + (i * 37) % kMax;
            for (size_t k = 0; k < n; ++k) *intact = *intact && mine[i][k] == mark;
            pool.Free(mine[i]);
        }
    };
    bool intact[4] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) threads.emplace_back(work, static_cast<unsigned char>(t + 1), &intact[t]);
    for (std::thread& t : threads) t.join();
    for (bool ok : intact) EXPECT_TRUE(ok);
}

// An object whose ZelObject part is not at its start, and one beyond the
// pool's sizes: both are deleted through the base with their own size.
class Payload {
public:
    virtual ~Payload() = default;
    int64_t bytes[3] = {1, 2, 3};
};

template <size_t N>
class Sized : public Payload, public ZelObject {
public:
    explicit Sized(int* deleted) : m_deleted(deleted) {}
    ~Sized() override { ++*m_deleted; }
    void Free() override {}
    void Releasei() override { delete this; }
    char fill[N] = {};

private:
    int* m_deleted;
};

TEST(ZelSmallPool, ObjectsOfEverySizeAreMadeAndDeletedThroughTheirBase) {
    int deleted = 0;
    ZelObject* objects[] = {new Sized<1>(&deleted), new Sized<kMax>(&deleted), new Sized<2 * kMax>(&deleted)};
    for (ZelObject* o : objects) {
        EXPECT_TRUE(Aligned(o));
        o->Release();
    }
    EXPECT_EQ(deleted, 3);
}

}  // namespace
