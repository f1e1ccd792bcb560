#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "zelcore/ZelObject.h"

namespace {

// Logs the steps of its own end.
class Probe : public ZelObject {
public:
    explicit Probe(std::vector<std::string>& log) : m_log(log) {}
    ~Probe() override { m_log.push_back("destructor"); }
    void Free() override { m_log.push_back("Free"); }
    void Releasei() override {
        m_log.push_back("Releasei");
        delete this;
    }

private:
    std::vector<std::string>& m_log;
};

// Lives inside another object, as the plug-in's shared members do: a stray
// release must not delete it.
class Embedded : public ZelObject {
public:
    void Free() override {}
    void Releasei() override {}
};

}  // namespace

TEST(ZelObject, LastReleaseFreesThenDeletes) {
    std::vector<std::string> log;
    Probe* p = new Probe(log);
    EXPECT_EQ(p->GetRefCount(), 1);
    EXPECT_EQ(*p->GetObjectId(), ObjectId(0, 0));
    EXPECT_EQ(p->AddRef(), 2);
    EXPECT_EQ(p->Release(), 1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(p->Release(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"Free", "Releasei", "destructor"}));
}

TEST(ZelObjectDeathTest, ReleaseOfAReleasedObjectAssertsInDebug) {
    Embedded e;
    EXPECT_EQ(e.Release(), 0);
    EXPECT_DEBUG_DEATH(e.Release(), "already 0");
}

TEST(ZelObject, AnIdBelongsToItsObjectAndGoesWithIt) {
    // Objects made one after another in the same storage: the first one's
    // id must not pass to the next, and ids of living objects stay apart.
    alignas(Embedded) unsigned char storage[sizeof(Embedded)];
    Embedded* first = ::new (storage) Embedded;
    *first->GetObjectId() = ObjectId(3, 7);
    Embedded other;
    other.GetObjectId()->id = 9;
    EXPECT_EQ(*first->GetObjectId(), ObjectId(3, 7));
    first->~Embedded();
    Embedded* second = ::new (storage) Embedded;
    EXPECT_EQ(*second->GetObjectId(), ObjectId(0, 0));
    EXPECT_EQ(*other.GetObjectId(), ObjectId(0, 9));
    second->~Embedded();
}
