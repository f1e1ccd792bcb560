#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/UiWorld.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekUCNode.h"

namespace {
// A form node that logs what reaches it; optionally closes a form when it
// handles a message.
class Logger : public VekUCNode {
public:
    Logger(VekKIVEngine* e, std::string n, std::vector<std::string>* l) : VekUCNode(e, nullptr), name(std::move(n)), log(l) {}
    void Paint() override { log->push_back(name + ":paint"); }
    int32_t Update() override {
        log->push_back(name + ":update");
        return 0;
    }
    int32_t HandleMsg(uint32_t msg, intptr_t p1, intptr_t) override {
        log->push_back(name + ":" + std::to_string(msg) + "/" + std::to_string(p1));
        if (closes) GetEngine()->CloseForm(closes);
        return 0;
    }
    std::string name;
    std::vector<std::string>* log;
    VekUCNode* closes = nullptr;
};
}  // namespace

TEST(VekKIVEngine, FormsStackTopFormIsDrawnAndServed) {
    UiWorld world;
    std::vector<std::string> log;
    Logger* a = new Logger(world.engine, "a", &log);
    Logger* b = new Logger(world.engine, "b", &log);
    world.engine->ShowForm(a);
    world.engine->ShowForm(b);
    a->Release();
    b->Release();  // the engine keeps both alive
    world.engine->Render();
    world.engine->HandleMsg(5, 1, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"b:paint", "b:5/1"}));

    log.clear();
    world.engine->CloseForm(a);  // not on top: still closes
    world.engine->Render();
    EXPECT_EQ(log, (std::vector<std::string>{"b:paint"}));
    EXPECT_EQ(world.engine->CloseForm(a), -1);
}

TEST(VekKIVEngine, PostedMessagesReachTheTopFormAtTheNextUpdate) {
    UiWorld world;
    std::vector<std::string> log;
    Logger* a = new Logger(world.engine, "a", &log);
    world.engine->ShowForm(a);
    a->Release();
    world.engine->PostMessage(7, 1, 0);
    EXPECT_TRUE(log.empty());
    world.engine->Update();
    EXPECT_EQ(log, (std::vector<std::string>{"a:7/1", "a:update"}));
    log.clear();
    world.engine->Update();
    EXPECT_EQ(log, (std::vector<std::string>{"a:update"}));
}

TEST(VekKIVEngine, ClosingTheServedFormStopsDelivery) {
    // The first child closes the form that holds it: its tree is freed
    // while the message is on its way. Nothing after it may be reached
    // (the sanitizers catch a use after free).
    UiWorld world;
    std::vector<std::string> log;
    Logger* form = new Logger(world.engine, "form", &log);
    Logger* first = new Logger(world.engine, "first", &log);
    Logger* second = new Logger(world.engine, "second", &log);
    form->AddChild(first);
    form->AddChild(second);
    first->closes = form;
    world.engine->ShowForm(form);
    form->Release();
    EXPECT_EQ(world.engine->HandleMsg(3, 0, 0), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"form:3/0", "first:3/0"}));
    EXPECT_EQ(world.engine->GetTopForm(), nullptr);
    EXPECT_FALSE(world.engine->IsDispatchStopped());
}

TEST(VekKIVEngine, ConvertColorFollowsTheCanvasFormat) {
    UiWorld world32;
    EXPECT_EQ(world32.engine->ConvertColor(0xFF0000), 0xFF0000u);
    UiWorld world16(8, 8, 16);
    EXPECT_EQ(world16.engine->ConvertColor(0xFF0000), 0xF800u);
}
