/*
 * Checks page elements whose drawing or sending is done by objects that the host supplies. Each
 * test builds a World, loads markup through its PageWorld and then drives the page by a render, by
 * key presses or by a report from the message service. The fakes turn calls into strings, so the
 * tests pin the order and the arguments of what the elements ask for. Some tests release the root
 * early to see what the elements give back to the host.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageWorld.h"
#include "core/host/BlockPainter.h"
#include "core/host/EventCodes.h"
#include "core/host/HostUi.h"
#include "core/host/PlugInLoader.h"
#include "core/host/SendResultListener.h"
#include "core/host/ServiceKeys.h"
#include "core/host/ShortMessageService.h"
#include "support/ProbeElements.h"
#include "support/TestSupport.h"
#include "vekstdui/VekUCMessages.h"
#include "view/CustomDrawNode.h"
#include "view/PageView.h"
#include "zelcore/ZelRef.h"

namespace {

// Draws nothing: it answers 0 and keeps the calls in order as text, so one vector shows both the
// sequence and the arguments across all blocks.
class RecordingPainter : public BlockPainter {
public:
    std::vector<std::string> calls;

    int32_t Open(uint32_t block, int32_t width, int32_t height) override {
        return Call("open " + std::to_string(block) + " " + std::to_string(width) + "x" + std::to_string(height));
    }
    int32_t Paint(uint32_t block, const ZelRect& r) override {
        return Call("paint " + std::to_string(block) + " " + std::to_string(r.left) + "," + std::to_string(r.top) +
                    "," + std::to_string(r.right) + "," + std::to_string(r.bottom));
    }
    int32_t Update(uint32_t block, int32_t flag) override {
        return Call("update " + std::to_string(block) + " " + std::to_string(flag));
    }
    int32_t Close(uint32_t block) override { return Call("close " + std::to_string(block)); }

private:
    int32_t Call(const std::string& what) {
        calls.push_back(what);
        return 0;
    }
};

// Records every dialog as "code text mode" and answers questions yes.
class DialogUi : public HostUi {
public:
    std::vector<std::string> shown;
    int32_t answer = 1;

    // The cast holds only for requests whose data is a ZelString, so a code recorded as "other"
    // must carry one too. The mode stays in the text because it alone separates "wait Wait 2" on a
    // press from "wait Wait 0" on a report.
    int32_t Request(int32_t, uint32_t code, void* data, intptr_t mode) override {
        const std::string name = code == MSG_REQ_WAIT_NOTE ? "wait" : code == MSG_REQ_MESSAGE_BOX ? "box" : "other";
        shown.push_back(name + " " + ToUtf8(*static_cast<const ZelString*>(data)) + " " + std::to_string(mode));
        return answer;
    }
};

class FakeLoader : public PlugInLoader {
public:
    std::vector<std::string> calls;
    int32_t Open(const ZelString& name) override {
        calls.push_back("open " + ToUtf8(name));
        // The handle comes back in Close, so "close 5" shows that an element closes what it
        // opened.
        return 5;
    }
    void Close(int32_t handle) override { calls.push_back("close " + std::to_string(handle)); }
};

class FakeService : public ShortMessageService {
public:
    std::vector<SendResultListener*> listeners;
    std::vector<std::string> sent;

    void Free() override {}
    // Deletes the object, so a FakeService must come from new, as the one in PeripheryHost does.
    void Releasei() override { delete this; }
    int32_t AddListener(SendResultListener* l) override {
        listeners.push_back(l);
        return 0;
    }
    int32_t RemoveListener(SendResultListener* l) override {
        std::erase(listeners, l);
        return 0;
    }
    int32_t Send(SendResultListener*, const ZelString& address, const ZelString& content) override {
        sent.push_back(ToUtf8(address) + ": " + ToUtf8(content));
        return 0;
    }
    // What the plug-in would tell every listener later.
    void Report(int32_t result) {
        // Walks a copy of the list, because a listener may remove itself inside OnSendResult and
        // the erase would invalidate the iteration.
        for (SendResultListener* l : std::vector<SendResultListener*>(listeners)) l->OnSendResult(result, 0, 0);
    }
};

// A host with a block painter, a plug-in loader and a message service.
class PeripheryHost : public ProbeEngine {
public:
    FakeLoader loader;
    ZelRef<FakeService> service = ZelRef<FakeService>::Adopt(new FakeService());
    bool hasService = true;
    int serviceQueries = 0;

    // Each pointer is cast to its interface before it becomes a void*, since the receiver can only
    // cast it back to that same type. Other keys go on to ProbeEngine.
    void* QueryObject(const ObjectId* key) override {
        if (*key == SVC_PLUGIN_LOADER) return static_cast<PlugInLoader*>(&loader);
        if (*key == SVC_SHORT_MESSAGE) {
            ++serviceQueries;
            if (!hasService) return nullptr;
            // The caller gets a reference of its own and has to release it; the host's member
            // keeps the first one, which is why the count must end at 1.
            service->AddRef();
            return static_cast<ShortMessageService*>(service.Get());
        }
        return ProbeEngine::QueryObject(key);
    }
};

// Members are destroyed in reverse order, so w, declared first, outlives host, ui and painter.
// Left to PageWorld's destructor, the root would be released after the objects it calls are gone.
struct World {
    PageWorld w;
    PeripheryHost host;
    DialogUi ui;
    RecordingPainter painter;
    std::vector<uint32_t> blocksAsked;

    World() {
        // PageWorld has set up its own host by now; this one takes its place before a Load and
        // needs the same registry to find the tag classes.
        host.registry = &w.registry;
        host.ui = &ui;
        w.page.hostEngine = &host;
        w.listener.onEvent = [this](uint32_t code) {
            if (code != EVT_GET_BLOCK) return;
            // The event is already recorded when this runs, so back() is the one being handled.
            // The answer is written into the request itself; a request left without a painter
            // gives a block that makes no painter calls.
            auto* request = static_cast<BlockRequest*>(w.listener.events.back().arg);
            blocksAsked.push_back(request->block);
            if (request->block != 9) request->painter = &painter;  // the host does not draw 9
        };
    }
    // The page goes before the host's objects it calls.
    ~World() {
        if (w.root) w.root->Release();
        // Cleared so that PageWorld's destructor, which runs next, does not release the root
        // again.
        w.root = nullptr;
    }
    // Select pressed and let go on focus entry index.
    void Press(int32_t index) {
        // The focus has to be set first, since the key messages name no target. The down and up
        // messages together make one press.
        w.view->SetFocusIndex(index);
        w.view->SendMsg(MSG_KEY_DOWN, KEY_SELECT, 0);
        w.view->SendMsg(MSG_KEY_UP, KEY_SELECT, 0);
    }
    std::vector<std::string> Navigations() const { return w.listener.Names(EVT_NAVIGATE_URL); }
};

}  // namespace

// Sizes are clamped before Open: width 99999 becomes 4096 and height -5 becomes 0. Block 9 asks
// for a painter but gets none, so it appears in blocksAsked and in no later call.
TEST(BlockElement, OpensItsPainterWithTheSizeAndPaintsThroughIt) {
    World s;
    ASSERT_TRUE(s.w.Load("<html><body>ab<csmblock id=7 width=100 height=40>inner</csmblock>"
                         "<csmblock id=9 width=10 height=10></csmblock><csmblock width=10></csmblock>"
                         "<csmblock id=8 width=99999 height=-5></csmblock><csmblock id=6></csmblock></body></html>"));
    EXPECT_EQ(s.blocksAsked, (std::vector<uint32_t>{7, 9, 8, 6})) << "a block without id asks nothing";
    // Read from a fresh node rather than written as a number, so the expectation for block 6,
    // which gives no size, follows the node's own default.
    const std::string defaultSize = [] {
        ZelPoint size = ZelRef<CustomDrawNode>::Adopt(CustomDrawNode::Create(nullptr))->GetSize();
        return std::to_string(size.x) + "x" + std::to_string(size.y);
    }();
    EXPECT_EQ(s.painter.calls, (std::vector<std::string>{"open 7 100x40", "open 8 4096x0", "open 6 " + defaultSize}));
    const std::string layout = s.w.Layout();
    EXPECT_EQ(layout.find("inner"), std::string::npos) << layout;
    EXPECT_NE(layout.find("CustomDrawNode @16,0 100x40"), std::string::npos) << layout;
    EXPECT_EQ(s.w.view->GetFocusCount(), 0);

    // Drops the open calls so that front() is the first paint. The block sits at 16,0 and is
    // 100x40, hence right 16 + 100 = 116 and bottom 40.
    s.painter.calls.clear();
    s.w.ui.engine->Render();
    s.w.view->UpdateTree();
    ASSERT_FALSE(s.painter.calls.empty());
    EXPECT_EQ(s.painter.calls.front(), "paint 7 16,0,116,40") << "right and bottom exclusive";
    EXPECT_NE(std::find(s.painter.calls.begin(), s.painter.calls.end(), "update 7 1"), s.painter.calls.end());

    s.painter.calls.clear();
    s.w.root->Release();
    s.w.root = nullptr;
    // Blocks close in document order when the tree goes, and only those that were opened, so 9 is
    // absent.
    EXPECT_EQ(s.painter.calls, (std::vector<std::string>{"close 7", "close 8", "close 6"}));
}

// A bare actblock counts like a missing one, and values other than 1 do not act as a plain true. A
// new World for each case keeps focus entries from adding up.
TEST(BlockElement, OnlyActblockOneMakesAFocusEntry) {
    const struct {
        const char* attribute;
        int32_t entries;
    } cases[] = {{" actblock=1", 1}, {" actblock=2", 0}, {" actblock=0", 0}, {" actblock", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute);
        World s;
        ASSERT_TRUE(s.w.Load(std::string("<html><body><csmblock id=1 width=20 height=20") + c.attribute +
                             "></csmblock></body></html>"));
        EXPECT_EQ(s.w.view->GetFocusCount(), c.entries);
    }
}

// The button asks its own question first; address and text come from the
// form's fields that "[name]" names, else the name without its brackets.
TEST(ShortMessageElement, SendsTheFormsFieldsAfterTheQuestionAndOpensThePlugInOnce) {
    World s;
    ASSERT_TRUE(s.w.Load("<html><body><form><input type=text name=to value=\"+45\"></input>"
                         "<tavi text=Go address=[to] content=[body] enquiry=\"Really?\" waitingmsg=Wait "
                         "successmsg=Done successhref=next.html>ignored</tavi></form>"
                         "<tavi text=Out address=[to] content=plain></tavi></body></html>"));
    const std::string layout = s.w.Layout();
    EXPECT_NE(layout.find("\"Go\""), std::string::npos) << layout;
    EXPECT_EQ(layout.find("ignored"), std::string::npos) << layout;
    ASSERT_EQ(s.w.view->GetFocusCount(), 3);

    // Entry 0 is the text input, 1 the button in the form and 2 the one outside. [to] finds the
    // field and gives +45; no field is named body, so [body] sends the word itself.
    s.Press(1);
    s.Press(1);
    EXPECT_EQ(s.host.loader.calls, std::vector<std::string>{"open VekTaviPlugIn"});
    // The element keeps the service after its first press, so the second one sends again without
    // another query.
    EXPECT_EQ(s.host.serviceQueries, 1);
    EXPECT_EQ(s.host.service->sent, (std::vector<std::string>{"+45: body", "+45: body"}));
    EXPECT_EQ(s.ui.shown, (std::vector<std::string>{"box Really? 2", "wait Wait 2", "box Really? 2", "wait Wait 2"}));

    s.ui.shown.clear();
    s.host.service->Report(SendResultListener::kSent);
    EXPECT_EQ(s.ui.shown, (std::vector<std::string>{"wait Wait 0", "box Done 0"}));
    EXPECT_EQ(s.Navigations(), std::vector<std::string>{"http://h/next.html"});

    s.Press(2);
    EXPECT_EQ(s.host.service->sent.back(), "to: plain") << "outside a form the name is sent";
    s.ui.shown.clear();
    s.host.service->Report(SendResultListener::kFailed);
    // Both elements are listeners by now and each gets the report: the first passes its own text
    // Wait, the second has no waitingmsg and passes an empty one.
    EXPECT_EQ(s.ui.shown, (std::vector<std::string>{"wait Wait 0", "wait  0"})) << "no failure texts: the notes only";
    EXPECT_EQ(s.Navigations().size(), 1u);
    // A result that is neither kSent nor kFailed adds no dialog, so the count stays at 2.
    s.host.service->Report(3);
    EXPECT_EQ(s.ui.shown.size(), 2u);

    // Released while a message is under way: no result reaches it.
    s.w.root->Release();
    s.w.root = nullptr;
    EXPECT_TRUE(s.host.service->listeners.empty());
    EXPECT_EQ(s.host.loader.calls.back(), "close 5");
    EXPECT_EQ(s.host.service->GetRefCount(), 1) << "each element let its service go";
}

// A failed lookup is not remembered: two presses make two queries, while the loader is opened
// once. The waiting note must not appear when nothing is sent. The third press finds the service
// and sends.
TEST(ShortMessageElement, WithoutAServiceAPressDoesNothingAndTheNextAsksAgain) {
    World s;
    s.host.hasService = false;
    ASSERT_TRUE(s.w.Load("<html><body><tavi text=Go address=1 content=x waitingmsg=Wait></tavi></body></html>"));
    s.Press(0);
    s.Press(0);
    EXPECT_EQ(s.host.serviceQueries, 2);
    EXPECT_EQ(s.host.loader.calls, std::vector<std::string>{"open VekTaviPlugIn"}) << "the plug-in stays open";
    EXPECT_TRUE(s.ui.shown.empty());
    s.host.hasService = true;
    s.Press(0);
    EXPECT_EQ(s.host.service->sent, std::vector<std::string>{"1: x"});
}

// A question's quote cannot end the generated button's value and add
// attributes of the page's choosing.
TEST(ShortMessageElement, QuotesInItsTextStayInTheButton) {
    World s;
    ASSERT_TRUE(s.w.Load("<html><body><tavi text='a\" onclick=X' address=1 content=x></tavi></body></html>"));
    s.Press(0);
    EXPECT_EQ(s.host.service->sent, std::vector<std::string>{"1: x"});
    EXPECT_TRUE(s.w.listener.Names(EVT_COMMAND).empty());
}
