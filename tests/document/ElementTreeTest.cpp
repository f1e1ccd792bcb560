// Element trees built by hand: editing, look-ups, and events up and down.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DocumentFixtures.h"
#include "core/host/EventCodes.h"
#include "support/UiWorld.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekUCPanel.h"
#include "view/PageView.h"
#include "zelcore/ZelCanvas.h"

namespace {

// root[a[a1, a2], b, c[c1]], named after their letters, with a recording
// handler on the root.
class TreeTest : public ::testing::Test {
protected:
    RecordingListener listener;
    PageContext page;
    ProbeElement* root = ProbeElement::CreateProbe(u"root");
    // These initialisers run in the order written and before the constructor body. Since Add uses
    // page and the parent it is given, both must stay declared above the elements that need them.
    ProbeElement* a = Add(root, u"a");
    ProbeElement* a1 = Add(a, u"a1");
    ProbeElement* a2 = Add(a, u"a2");
    ProbeElement* b = Add(root, u"b");
    ProbeElement* c = Add(root, u"c");
    ProbeElement* c1 = Add(c, u"c1");

    TreeTest() {
        // Comes only after the children are in place, which works because each child was given the
        // page directly and does not ask the root for it.
        root->Init(&page, nullptr);
        root->SetHandler(&listener);
    }
    ~TreeTest() override {
        root->DestroyChildren();
        root->Release();
        // Makes every test of this fixture a leak check. An element that a test cuts from the tree
        // is no longer reached from the root, so the test has to release it itself.
        EXPECT_EQ(ProbeElement::alive, 0);
    }
    // The parent takes over the reference from CreateProbe. The returned pointer is therefore only
    // borrowed and dies with the tree.
    ProbeElement* Add(Element* parent, const char16_t* name) {
        ProbeElement* e = ProbeElement::CreateProbe(name);
        e->Init(&page, parent);
        EXPECT_EQ(parent->AddChild(e), 0);
        return e;
    }
    static std::string Names(PtrList& list) {
        std::string out;
        // The list holds bare pointers, so the cast is right only for lists filled with elements.
        // An unnamed element would show as a lone space.
        for (int32_t i = 0; i < list.GetCount(); ++i) out += ToUtf8(static_cast<Element*>(list.GetAt(i))->GetName()) + " ";
        return out;
    }
    static std::string Children(Element* e) {
        std::string out;
        for (Element* c = e->GetFirstChild(); c; c = c->GetNext()) {
            // Checks the links while listing: each child must know its parent, and each following
            // child must point back to the one before it.
            EXPECT_EQ(c->GetParent(), e);
            if (c->GetNext()) {
                EXPECT_EQ(c->GetNext()->GetPrevious(), c);
            }
            out += ToUtf8(c->GetName()) + " ";
        }
        return out;
    }
};

TEST_F(TreeTest, AddChildAppendsAChainAndRefusesAnythingButItsHead) {
    ProbeElement* x = ProbeElement::CreateProbe(u"x");
    ProbeElement* y = ProbeElement::CreateProbe(u"y");
    // Builds the chain x, y before either of them has a parent.
    x->InsertAfter(y);
    // Taking y alone would tear it from x, so the call is refused and must leave both the tree and
    // the chain as they were.
    EXPECT_EQ(root->AddChild(y), -1);  // not the head of its chain
    EXPECT_EQ(Children(root), "a b c ");
    EXPECT_EQ(x->GetNext(), y);
    // Adding the head brings the whole chain, and the parent is set on y as well, which Children
    // checks.
    EXPECT_EQ(root->AddChild(x), 0);
    EXPECT_EQ(Children(root), "a b c x y ");

    // A plain element that never had Init can still be added; AddChild sets the parent by itself.
    Element* leaf = Element::Create();
    EXPECT_EQ(b->AddChild(leaf), 0);
    EXPECT_EQ(b->GetFirstChild(), leaf);
    EXPECT_EQ(leaf->GetParent(), b);
}

TEST_F(TreeTest, InsertAfterAndUnlinkKeepTheLinksWhole) {
    ProbeElement* x = ProbeElement::CreateProbe(u"x");
    a->InsertAfter(x);  // parents are left as they are
    // InsertAfter gave x no parent, so Init sets it here. Without that the parent check in
    // Children would fail for x.
    x->Init(&page, root);
    EXPECT_EQ(Children(root), "a x b c ");
    // Cutting x out joins a and b again, clears the links of x and leaves its reference to the
    // test, which releases it below.
    x->Unlink();
    EXPECT_EQ(Children(root), "a b c ");
    EXPECT_EQ(x->GetParent(), nullptr);
    EXPECT_EQ(x->GetNext(), nullptr);
    x->Unlink();  // alone: nothing to do
    x->Release();

    a->Unlink();  // the first child
    EXPECT_EQ(Children(root), "b c ");
    a->DestroySiblings();  // a and its children go
    // Seven probes less a, a1 and a2 leave four. The chain of the detached a is just a itself, so
    // b and c are untouched.
    EXPECT_EQ(ProbeElement::alive, 4);  // root, b, c, c1
}

TEST_F(TreeTest, AFirstChildHasNoPreviousWhicheverEndIsEdited) {
    EXPECT_EQ(a->GetPrevious(), nullptr);
    EXPECT_EQ(a1->GetPrevious(), nullptr);
    // Taking out the last child moves the end of the list back to b. If the parent kept pointing
    // at c, the next element added would hang on the detached one.
    c->Unlink();  // the last
    ProbeElement* d = Add(root, u"d");
    EXPECT_EQ(Children(root), "a b d ");
    EXPECT_EQ(d->GetPrevious(), b);
    a->Unlink();  // the first
    EXPECT_EQ(b->GetPrevious(), nullptr);
    Add(root, u"e");
    EXPECT_EQ(Children(root), "b d e ");
    EXPECT_EQ(b->GetPrevious(), nullptr);
    ProbeElement* f = ProbeElement::CreateProbe(u"f");
    // A detached element is still a full parent and takes new children at the end of its own.
    f->Init(&page, a);
    EXPECT_EQ(a->AddChild(f), 0);  // after a's own children
    EXPECT_EQ(Children(a), "a1 a2 f ");
    for (Element* gone : {a, c}) gone->DestroySiblings();
    // Ten probes were made in all. The loop takes a, a1, a2 and f, then c and c1, which leaves
    // four.
    EXPECT_EQ(ProbeElement::alive, 4);  // root, b, d, e
}

TEST_F(TreeTest, DestroyChildrenAndSiblingsReleaseEverything) {
    a1->DestroyChildren();  // a leaf: nothing
    EXPECT_EQ(ProbeElement::alive, 7);
    // Works forward only: b and what follows it go, while a, which comes before, stays.
    b->DestroySiblings();  // b, c, c1
    EXPECT_EQ(Children(root), "a ");
    EXPECT_EQ(ProbeElement::alive, 4);
    a->DestroyChildren();
    EXPECT_EQ(a->GetFirstChild(), nullptr);
    EXPECT_EQ(ProbeElement::alive, 2);
}

TEST_F(TreeTest, FindByNameListsDepthFirstAndCountsTheWholeList) {
    PtrList list;
    // Shows that FindByName appends to the list it is given, and that its result is the length of
    // the list and not the number of matches: one old entry and three found make 4.
    list.Add(nullptr);  // an entry the caller had
    a2->SetName(u"a");
    c1->SetName(u"a");
    EXPECT_EQ(root->FindByName(u"a", list, 0), 4);
    list.RemoveAt(0, 1);
    EXPECT_EQ(list.GetAt(0), a);  // the parent before its child
    EXPECT_EQ(list.GetAt(1), a2);
    EXPECT_EQ(list.GetAt(2), c1);
    // "A" matches nothing, so the 3 is just the entries already there.
    EXPECT_EQ(root->FindByName(u"A", list, 0), 3);  // exact
}

TEST_F(TreeTest, FindFirstByNameAnswersTheFirstOfThatOrder) {
    c->SetName(u"x");
    c1->SetName(u"x");
    a2->SetName(u"x");
    // Going by levels would have met c before a2. The search finishes a's subtree before it moves
    // on to c.
    EXPECT_EQ(root->FindFirstByName(u"x"), a2);  // a's child comes before a's sibling c
    EXPECT_EQ(c->FindFirstByName(u"x"), c);      // the element itself first
    EXPECT_EQ(c1->FindFirstByName(u"a"), nullptr);  // only within the subtree
    EXPECT_EQ(root->FindFirstByName(u"X"), nullptr);
}

TEST_F(TreeTest, CollectNamedSkipsUnnamedElementsButNotTheirChildren) {
    // Leaves six names among seven elements. c1 must still be listed although its parent is
    // skipped.
    c->SetName(u"");
    PtrList list;
    EXPECT_EQ(root->CollectNamed(list, 0), 6);
    EXPECT_EQ(Names(list), "root a a1 a2 b c1 ");
}

TEST_F(TreeTest, EventsClimbToTheRootsHandler) {
    // The event starts two levels down and passes a and the root before the handler, whose answer
    // then comes back the same way.
    EXPECT_EQ(a1->SendEvent(EVT_COMMAND, &page), 7);  // the handler's answer
    ASSERT_EQ(listener.events.size(), 1u);
    EXPECT_EQ(listener.events[0].code, EVT_COMMAND);
    EXPECT_EQ(listener.events[0].arg, &page);
    root->SetHandler(nullptr);
    EXPECT_EQ(a1->SendEvent(EVT_COMMAND, nullptr), 0);  // nobody answers
}

TEST_F(TreeTest, FocusEventsCarryTheElementsName) {
    a2->SetName(u"");
    a1->HandleEvent(EVT_FOCUS_IN, nullptr);
    // An unnamed element still sends a string, only an empty one, so the handler need not expect a
    // missing name.
    a2->HandleEvent(EVT_FOCUS_OUT, nullptr);
    ZelString other(u"other");
    // The name is filled in only when there is no argument. One that is already there goes up as
    // the same pointer.
    a1->HandleEvent(EVT_FOCUS_IN, &other);  // passed up unchanged
    ASSERT_EQ(listener.events.size(), 3u);
    EXPECT_EQ(listener.events[0].items, std::vector<std::string>{"a1"});
    EXPECT_EQ(listener.events[1].code, EVT_FOCUS_OUT);
    EXPECT_EQ(listener.events[1].items, std::vector<std::string>{""});
    EXPECT_EQ(listener.events[2].arg, &other);
}

TEST_F(TreeTest, BroadcastStopsTheTreeOnlyForStop) {
    EXPECT_EQ(root->Broadcast(EVT_COMMAND, nullptr), 0);
    // The command went through the tree without a single element counting it as a stop.
    EXPECT_EQ(a1->stops + b->stops + c1->stops, 0);
    EXPECT_EQ(root->Broadcast(EVT_STOP, nullptr), 0);
    for (ProbeElement* e : {root, a, a1, a2, b, c, c1}) EXPECT_EQ(e->stops, 1);

    a->broadcastAnswer = 5;  // ends the walk: b and c are not visited
    EXPECT_EQ(root->Broadcast(EVT_STOP, nullptr), 5);
    // a's own children are still told, since a2 now has its second stop. The answer of 5 only
    // keeps the walk from going on to a's siblings.
    EXPECT_EQ(a2->stops, 2);
    EXPECT_EQ(b->stops, 1);
    EXPECT_EQ(c1->stops, 1);
}

TEST_F(TreeTest, TickReachesEveryElementInOrder) {
    std::string order;
    // Copies e into each callback but shares the string, so all seven write to one record in the
    // order they are reached.
    for (ProbeElement* e : {root, a, a1, a2, b, c, c1}) e->onTick = [&order, e] { order += ToUtf8(e->GetName()) + " "; };
    EXPECT_EQ(root->Tick(), 0);
    EXPECT_EQ(order, "root a a1 a2 b c c1 ");
}

TEST_F(TreeTest, AChildThatDestroysTheTreeDuringTickEndsTheWalk) {
    int laterTicks = 0;
    // The walk is inside a1 when the whole tree below the root goes, a1 included. It must notice
    // this and not step on to a2 or b, which no longer exist.
    a1->onTick = [this] { root->DestroyChildren(); };
    a2->onTick = b->onTick = [&laterTicks] { ++laterTicks; };
    root->Tick();
    EXPECT_EQ(root->GetFirstChild(), nullptr);
    EXPECT_EQ(laterTicks, 0);
}

TEST_F(TreeTest, AHandlerThatDestroysTheTreeDuringAnEventIsSafe) {
    // Runs while the event from c1 is still being answered. The elements on its way up are
    // destroyed, yet the handler's 7 has to come back to the caller. The root stays, as only its
    // children go.
    listener.onEvent = [this](uint32_t) { root->DestroyChildren(); };
    EXPECT_EQ(c1->SendEvent(EVT_COMMAND, nullptr), 7);
    EXPECT_EQ(root->GetFirstChild(), nullptr);
}

// Pixels that differ from white once the engine has drawn its forms.
int32_t DrawnPixels(UiWorld& world) {
    // Starts from white so that nothing from an earlier frame is counted. The last two coordinates
    // are inclusive, hence the minus one.
    world.canvas->FillRect(0, 0, world.canvas->GetWidth() - 1, world.canvas->GetHeight() - 1, 0xFFFFFF);
    world.engine->Render();
    int32_t n = 0;
    // The mask leaves the top byte out of the comparison, so only the colour itself counts.
    for (int32_t y = 0; y < world.canvas->GetHeight(); ++y)
        for (int32_t x = 0; x < world.canvas->GetWidth(); ++x) n += (world.canvas->GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
}

TEST(ElementTest, FocusShowsTheTitleAsTooltipAndMarksTheNode) {
    UiWorld world;
    world.AddPageSkin();
    PageView* view = PageView::Create(world.engine);
    view->SetSize(ZelPoint(120, 100));
    VekUCPanel* node = VekUCPanel::Create(world.engine, nullptr);
    node->SetSize(ZelPoint(50, 20));
    view->NewRow(nullptr);
    view->AddInline(node);  // the view's tree holds it now
    view->Reflow();
    world.engine->ShowForm(view);
    // The engine keeps the shown form alive from here on, so the test goes on using the pointer
    // without a reference of its own.
    view->Release();
    ProbeElement* root = ProbeElement::CreateProbe();
    // Has to come before the child's Init, because that is when the child takes over its parent's
    // view.
    root->UseView(view);
    ProbeElement* e = ProbeElement::CreateProbe(u"field");
    e->Init(nullptr, root);
    root->AddChild(e);
    EXPECT_EQ(e->GetView(), view);  // taken from the parent
    // Ties the element to the panel, which is how a focus event on the element can mark something
    // on the screen.
    e->node = node;
    e->SetTitle(u"hint");
    view->AddFocusEntry(node, e, nullptr, nullptr);
    RecordingListener listener;
    root->SetHandler(&listener);

    uint32_t t0 = UiWorld::now;
    // The frame without focus, to which the later ones are compared. The clock has not moved yet.
    int32_t plain = DrawnPixels(world);
    e->HandleEvent(EVT_FOCUS_IN, nullptr);
    EXPECT_EQ(node->IsFocused(), 1);
    UiWorld::now = t0 + 1500;  // the tooltip shows after a second
    EXPECT_GT(DrawnPixels(world), plain);
    e->HandleEvent(EVT_FOCUS_OUT, nullptr);
    EXPECT_EQ(node->IsFocused(), 0);
    // The same count at the same time of the clock shows that losing the focus removed everything
    // that gaining it had drawn.
    EXPECT_EQ(DrawnPixels(world), plain);
    EXPECT_EQ(listener.Names(EVT_FOCUS_IN), std::vector<std::string>{"field"});
    EXPECT_EQ(listener.Names(EVT_FOCUS_OUT), std::vector<std::string>{"field"});

    // A focus event with an argument is passed on: no tooltip, no mark.
    ZelString other(u"other");
    e->HandleEvent(EVT_FOCUS_IN, &other);
    EXPECT_EQ(node->IsFocused(), 0);
    EXPECT_EQ(DrawnPixels(world), plain);

    root->DestroyChildren();
    root->Release();
}

// An element keeps the view and the page it was made with, whatever its
// parent's become and wherever it goes, until they are gone.
TEST(ElementTest, AnElementKeepsTheViewAndPageItWasMadeWith) {
    UiWorld world;
    PageView* first = PageView::Create(world.engine);
    PageView* second = PageView::Create(world.engine);
    PageContext page;
    // On the heap so that the test can end this page while elements made with it live on.
    auto other = std::make_unique<PageContext>();
    ProbeElement* root = ProbeElement::CreateProbe(u"root");
    root->Init(&page, nullptr);
    root->UseView(first);
    auto add = [&](Element* parent, PageContext* in) {
        ProbeElement* e = ProbeElement::CreateProbe();
        // Init comes before AddChild: it fixes the page from its argument and the view from the
        // parent, and being added changes neither.
        e->Init(in, parent);
        parent->AddChild(e);
        return e;
    };
    ProbeElement* early = add(root, &page);
    ProbeElement* below = add(early, &page);
    // Takes its page from the argument and its view from the parent, so the two need not belong
    // together.
    ProbeElement* elsewhere = add(root, other.get());
    ProbeElement* own = add(elsewhere, other.get());
    root->UseView(second);  // as a deck shows another card
    ProbeElement* late = add(root, &page);
    ProbeElement* alone = ProbeElement::CreateProbe();
    // Made without a parent, so it has no view, and joining the root afterwards does not give it
    // one.
    alone->Init(other.get(), nullptr);
    root->AddChild(alone);

    struct Case {
        Element* e;
        PageView* view;
        PageContext* page;
    };
    auto check = [](const std::vector<Case>& cases) {
        for (size_t i = 0; i < cases.size(); ++i) {
            EXPECT_EQ(cases[i].e->GetView(), cases[i].view) << i;
            EXPECT_EQ(cases[i].e->GetPage(), cases[i].page) << i;
        }
    };
    // Only the root and late see the second view. The elements made before the switch keep the
    // first, also below the top level.
    check({{root, second, &page},
           {early, first, &page},
           {below, first, &page},
           {elsewhere, first, other.get()},
           {own, first, other.get()},
           {late, second, &page},
           {alone, nullptr, other.get()}});

    // Cut from the tree, alone or with the tree going, they keep them.
    early->Unlink();
    EXPECT_EQ(early->GetParent(), nullptr);
    // Extra references carry late and own through the end of the tree. Early needs none, as
    // cutting it out left its reference with the test.
    late->AddRef();
    own->AddRef();
    root->DestroyChildren();
    check({{early, first, &page}, {below, first, &page}, {late, second, &page}, {own, first, other.get()}});
    // An element cut from one tree and added to another keeps its own.
    ProbeElement* host = ProbeElement::CreateProbe();
    host->Init(other.get(), nullptr);
    // Hands the extra reference on late over to host, which is why late gets no Release of its own
    // at the end.
    host->AddChild(late);
    check({{late, second, &page}, {host, nullptr, other.get()}});

    // Gone views and pages read as none.
    second->Release();
    other.reset();
    check({{late, nullptr, &page}, {own, first, nullptr}, {host, nullptr, nullptr}, {below, first, &page}});
    first->Release();
    check({{below, nullptr, &page}});

    // Early still has its child below. Clearing the children first and then releasing each element
    // the test holds is what brings the count to zero.
    early->DestroyChildren();
    early->Release();
    own->Release();
    host->DestroyChildren();
    host->Release();
    root->Release();
    EXPECT_EQ(ProbeElement::alive, 0);
}

TEST(ElementTest, APlainElement) {
    Element* e = Element::Create();
    EXPECT_EQ(e->GetKind(), KIND_PLAIN);
    EXPECT_EQ(e->GetRefCount(), 1);
    // A plain element knows no interface, so the query fails, and it has neither node nor view
    // until something gives it one.
    EXPECT_EQ(e->Query(1, 2), -1);
    EXPECT_EQ(e->GetNode(), nullptr);
    EXPECT_EQ(e->GetView(), nullptr);
    EXPECT_EQ(*e->GetObjectId(), ObjectId());
    e->Release();
}

}  // namespace
