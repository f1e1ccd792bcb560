/*
 * Checks that a control passes a message to its sink and returns the sink's answer within the same
 * call, and that releasing a control leaves its items alone. The test classes record draws and
 * messages so that the effects can be counted.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/TestSupport.h"
#include "zelcore/ZelControl.h"
#include "zelcore/ZelControlSink.h"

namespace {

class Control : public ZelControl {
public:
    // Deleting itself means the object must come from new and end through Release.
    void Releasei() override { delete this; }
    void Draw() override { ++draws; }
    int draws = 0;
};

struct Record {
    ZelString url;
};

class Sink : public ZelControlSink {
public:
    intptr_t OnControlMessage(ZelControl* control, uint32_t code, intptr_t arg) override {
        seen.push_back({control, code, arg});
        // For this code arg must be the address of a Record; the answer travels back through it.
        if (code == 0xC0000013) reinterpret_cast<Record*>(arg)->url = u"http://host/error";
        return 7;
    }
    struct Message {
        ZelControl* control;
        uint32_t code;
        intptr_t arg;
    };
    std::vector<Message> seen;
};

class Probe : public ZelObject {
public:
    void Free() override {}
    void Releasei() override { delete this; }
};

}  // namespace

TEST(ZelControl, PostsToTheHostSinkSynchronously) {
    Control* c = new Control();
    Record record;
    EXPECT_EQ(c->PostMessage(0xC000000B, 0), 0) << "no sink yet";
    Sink sink;
    c->SetMessageSink(&sink);
    EXPECT_EQ(c->PostMessage(0xC0000013, reinterpret_cast<intptr_t>(&record)), 7);
    EXPECT_EQ(record.url, ZelString(u"http://host/error")) << "the answer is there when the call returns";
    ASSERT_EQ(sink.seen.size(), 1u);
    EXPECT_EQ(sink.seen[0].control, c);
    EXPECT_EQ(sink.seen[0].code, 0xC0000013u);

    c->SetPos(ZelPoint(3, 4));
    c->SetSize(ZelPoint(240, 320));
    EXPECT_EQ(c->GetPos(), ZelPoint(3, 4));
    EXPECT_EQ(c->GetSize(), ZelPoint(240, 320));
    c->RedrawNow();
    EXPECT_EQ(c->draws, 1);
    // Released while the sink it was given is still in scope.
    c->Release();
}

TEST(ZelControl, TeardownDoesNotReleaseItsItems) {
    Probe* probe = new Probe();
    Control* c = new Control();
    EXPECT_EQ(c->AddItem(probe), 0);
    // A null item takes an index of its own, here 1.
    EXPECT_EQ(c->AddItem(nullptr), 1);
    EXPECT_EQ(c->GetItem(0), probe);
    EXPECT_EQ(c->GetItem(2), nullptr);
    c->Release();
    // A count of 1 means that the control neither dropped the creator's reference nor left one of
    // its own.
    EXPECT_EQ(probe->GetRefCount(), 1);
    probe->Release();
}
