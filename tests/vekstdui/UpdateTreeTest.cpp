#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/UiWorld.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekUCNode.h"

namespace {
// A node that logs its updates; only some take them.
class Updater : public VekUCNode {
public:
    Updater(VekKIVEngine* e, std::string n, bool takes, std::vector<std::string>* l)
        : VekUCNode(e, nullptr), name(std::move(n)), m_takes(takes), log(l) {}
    bool TakesUpdates() const override { return m_takes; }
    int32_t Update() override {
        log->push_back(name);
        if (onUpdate) onUpdate();
        return 0;
    }
    std::string name;
    std::function<void()> onUpdate;

private:
    bool m_takes;
    std::vector<std::string>* log;
};

// form [a [a1 a2] b [b1] c], where a1 and b take no updates.
struct Forest {
    UiWorld world;
    std::vector<std::string> log;
    Updater* Make(const std::string& name, bool takes = true) { return new Updater(world.engine, name, takes, &log); }
    Updater* form = Make("form", false);
    Updater* a = Make("a");
    Updater* a1 = Make("a1", false);
    Updater* a2 = Make("a2");
    Updater* b = Make("b", false);
    Updater* b1 = Make("b1");
    Updater* c = Make("c");
    Forest() {
        form->AddChild(a);
        a->AddChild(a1);
        a->AddChild(a2);
        form->AddChild(b);
        b->AddChild(b1);
        form->AddChild(c);
        world.engine->ShowForm(form);
        form->Release();
    }
    std::vector<std::string> Tick() {
        log.clear();
        world.engine->Update();
        return log;
    }
};
using Names = std::vector<std::string>;
}  // namespace

TEST(UpdateTree, TheFormAndTheNodesBelowItThatTakeUpdatesAreUpdatedInTreeOrder) {
    Forest f;
    EXPECT_EQ(f.Tick(), (Names{"form", "a", "a2", "b1", "c"}));
    // Links changed between updates are followed.
    f.c->Remove();
    f.c->Release();
    Updater* d = f.Make("d");
    f.a1->AddChild(d);
    EXPECT_EQ(f.Tick(), (Names{"form", "a", "d", "a2", "b1"}));
    // Children released all at once are gone from the next update too.
    f.a->ReleaseAllChild();
    EXPECT_EQ(f.Tick(), (Names{"form", "a", "b1"}));
}

TEST(UpdateTree, AnUpdateThatChangesTheTreeIsFollowedByTheTreeAsItIsNow) {
    Forest f;
    Updater* d = f.Make("d");
    // a2 drops c (already listed) and adds d after b.
    f.a2->onUpdate = [&] {
        f.c->Remove();
        f.c->Release();
        f.b->AddNext(d);
        f.a2->onUpdate = nullptr;
    };
    EXPECT_EQ(f.Tick(), (Names{"form", "a", "a2", "b1", "d"}));
    // Closing the form from an update ends the pass.
    f.a->onUpdate = [&] { f.world.engine->CloseForm(f.form); };
    EXPECT_EQ(f.Tick(), (Names{"form", "a"}));
}

TEST(UpdateTree, UpdatersComeAndGoWithTheSubtreesThatHoldThem) {
    Forest f;
    // Built apart, deep below a node that takes none, then linked in.
    Updater* p = f.Make("p", false);
    Updater* q = f.Make("q", false);
    Updater* e = f.Make("e");
    p->AddChild(q);
    q->AddChild(e);
    f.b->AddPre(p);
    EXPECT_EQ(f.Tick(), (Names{"form", "a", "a2", "e", "b1", "c"}));
    // A subtree without updaters changes nothing.
    Updater* plain = f.Make("plain", false);
    plain->AddChild(f.Make("plain1", false));
    f.c->AddChild(plain);
    EXPECT_EQ(f.Tick(), (Names{"form", "a", "a2", "e", "b1", "c"}));
    // Moved whole, and from under a node that keeps its mark.
    p->Remove();
    f.c->AddNext(p);
    f.a2->Remove();
    f.b1->AddChild(f.a2);
    EXPECT_EQ(f.Tick(), (Names{"form", "a", "b1", "a2", "c", "e"}));
    // Released with the subtree that holds it.
    p->Remove();
    p->Release();
    EXPECT_EQ(f.Tick(), (Names{"form", "a", "b1", "a2", "c"}));
}
