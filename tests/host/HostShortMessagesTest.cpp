/*
 * Checks that short messages are confirmed by the user and that their outcomes arrive later
 * through a listener. Send puts the question to a HostUi and writes to the log, and the outcome
 * waits until Tick hands it to the listener that sent the message. The fakes here record the
 * questions and results and can run a callback in the middle of either, so a test can change the
 * listeners while the service is still at work. The last test reaches the same service through
 * HostEngine, where opening and closing the plug-in decides whether it can be had.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/host/HostUi.h"
#include "core/host/PlugInLoader.h"
#include "core/host/SendResultListener.h"
#include "core/host/ServiceKeys.h"
#include "core/host/ShortMessageService.h"
#include "host/HostEngine.h"
#include "host/HostShortMessages.h"
#include "support/TestSupport.h"
#include "zelcore/ZelRef.h"

namespace {

// Answers every question with answer and runs onAsk inside it.
class QuestionUi : public HostUi {
public:
    // 1 stands for yes and 0 for no in the cases below.
    int32_t answer = 1;
    std::vector<std::string> asked;
    std::function<void()> onAsk;

    // The data is read as a string only for a message box, since other codes may carry something
    // else. onAsk runs before the answer is returned, so the sender is still inside Send at that
    // moment.
    int32_t Request(int32_t, uint32_t code, void* data, intptr_t) override {
        if (code == MSG_REQ_MESSAGE_BOX) asked.push_back(ToUtf8(*static_cast<const ZelString*>(data)));
        if (onAsk) onAsk();
        return answer;
    }
};

class Results : public SendResultListener {
public:
    std::vector<int32_t> results;
    std::function<void()> onResult;

    // The result is stored before onResult runs, so a callback that changes the listeners does not
    // lose it.
    int32_t OnSendResult(int32_t result, int32_t, int32_t) override {
        results.push_back(result);
        if (onResult) onResult();
        return 0;
    }
};

// The order of the members matters: the service is built with log and ui, so they must come first,
// and being destroyed in reverse order they outlive this reference to it.
struct Service {
    std::ostringstream log;
    QuestionUi ui;
    ZelRef<HostShortMessages> sms = ZelRef<HostShortMessages>::Adopt(HostShortMessages::Create(log, &ui));
};

}  // namespace

// The question shows the recipient and the text; the outcome comes from the
// next tick, never from Send; only a yes to a number is sent.
TEST(HostShortMessages, AsksThenReportsAtTheNextTick) {
    // A number is digits with at most a leading plus: "+" has no digit, and "12+3" has its plus in
    // the wrong place. A refusal by the user and a bad number both give kFailed, and only the log
    // tells them apart.
    const struct {
        const char* address;
        int32_t answer;
        int32_t result;
        const char* outcome;
    } cases[] = {
        {"+4512", 1, SendResultListener::kSent, "sent"},
        {"0123", 1, SendResultListener::kSent, "sent"},
        {"+4512", 0, SendResultListener::kFailed, "declined"},
        {"+", 1, SendResultListener::kFailed, "failed: not a number"},
        {"", 1, SendResultListener::kFailed, "failed: not a number"},
        {"12+3", 1, SendResultListener::kFailed, "failed: not a number"},
        {"12a", 1, SendResultListener::kFailed, "failed: not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        Service s;
        s.ui.answer = c.answer;
        Results from;
        ASSERT_EQ(s.sms->AddListener(&from), 0);
        // Send returns 0 even when the user declines or the number is bad; it says only that the
        // request was taken, and the listener learns the rest.
        EXPECT_EQ(s.sms->Send(&from, Z(c.address), u"hi there"), 0);
        EXPECT_TRUE(from.results.empty());
        // The question is put for bad numbers too, so the number is not a condition for asking.
        EXPECT_EQ(s.ui.asked, std::vector<std::string>{"Send a short message to " + std::string(c.address) +
                                                       "?\nhi there"});
        s.sms->Tick();
        EXPECT_EQ(from.results, std::vector<int32_t>{c.result});
        // A second tick must bring nothing, as an outcome is delivered once.
        s.sms->Tick();
        EXPECT_EQ(from.results.size(), 1u);
        EXPECT_EQ(s.log.str(), "sms to \"" + std::string(c.address) + "\" text \"hi there\"\nsms " + c.outcome + "\n");
    }
}

TEST(HostShortMessages, OutcomesReachOnlyTheirOwnListener) {
    Service s;
    Results one, two, stranger;
    s.sms->AddListener(&one);
    s.sms->AddListener(&two);
    // Were the listener held twice, its outcomes below could arrive twice.
    s.sms->AddListener(&two);  // once only
    // A sender that was not added, or is null, gets -1 before the user is asked anything.
    EXPECT_EQ(s.sms->Send(&stranger, u"1", u"x"), -1);
    EXPECT_EQ(s.sms->Send(nullptr, u"1", u"x"), -1);
    EXPECT_EQ(s.sms->AddListener(nullptr), -1);
    EXPECT_TRUE(s.ui.asked.empty());
    s.sms->Send(&one, u"1", u"x");
    // One tick delivers all three waiting outcomes, and a listener gets its own in the order it
    // sent them: the bad number first, then the good one.
    s.sms->Send(&two, u"nobody", u"x");
    s.sms->Send(&two, u"2", u"y");
    s.sms->Tick();
    EXPECT_EQ(one.results, std::vector<int32_t>{SendResultListener::kSent});
    EXPECT_EQ(two.results, (std::vector<int32_t>{SendResultListener::kFailed, SendResultListener::kSent}));
    EXPECT_TRUE(stranger.results.empty());
}

// A sender that goes (during the question, before the tick or from an
// earlier outcome of the same tick) hears nothing more.
TEST(HostShortMessages, ARemovedListenerHearsNothing) {
    {
        Service s;
        Results from;
        s.sms->AddListener(&from);
        // The sender is removed while its question is still open. Send still returns 0, but must
        // leave no outcome for the removed listener.
        s.ui.onAsk = [&] { s.sms->RemoveListener(&from); };
        EXPECT_EQ(s.sms->Send(&from, u"1", u"x"), 0);
        s.sms->Tick();
        EXPECT_TRUE(from.results.empty());
    }
    {
        Service s;
        Results from;
        s.sms->AddListener(&from);
        s.sms->Send(&from, u"1", u"x");
        s.sms->RemoveListener(&from);
        // Adding the listener again must not bring back the old outcome, so checking at the tick
        // whether it is registered would not be enough.
        s.sms->AddListener(&from);
        s.sms->Tick();
        EXPECT_TRUE(from.results.empty());
    }
    {
        Service s;
        Results first, second;
        s.sms->AddListener(&first);
        s.sms->AddListener(&second);
        s.sms->Send(&first, u"1", u"x");
        s.sms->Send(&second, u"1", u"x");
        // The first delivery removes the second listener while Tick is still working through the
        // outcomes, so Tick must notice changes made by the listeners it calls.
        first.onResult = [&] { s.sms->RemoveListener(&second); };
        s.sms->Tick();
        EXPECT_EQ(first.results.size(), 1u);
        EXPECT_TRUE(second.results.empty());
    }
    {
        Service s;
        Results from;
        s.sms->AddListener(&from);
        s.sms->Send(&from, u"1", u"x");
        // Free drops the waiting outcome, and the object can still be called afterwards: Tick does
        // nothing and Send returns -1.
        s.sms->Free();
        s.sms->Tick();
        EXPECT_TRUE(from.results.empty());
        EXPECT_EQ(s.sms->Send(&from, u"1", u"x"), -1);
    }
}

// The service is the message plug-in's: the host gives it only while the
// plug-in is open, and its tick delivers the outcomes.
TEST(HostShortMessages, TheEngineGivesTheServiceWhileThePlugInIsOpen) {
    std::ostringstream log;
    QuestionUi ui;
    HostEngine engine(u"", u"\\images", &ui);
    auto* loader = static_cast<PlugInLoader*>(engine.QueryObject(&SVC_PLUGIN_LOADER));
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(engine.QueryObject(&SVC_SHORT_MESSAGE), nullptr);
    engine.EnableMessages(log);
    EXPECT_EQ(engine.QueryObject(&SVC_SHORT_MESSAGE), nullptr) << "the plug-in is not open";
    // Open gives 0 for a name it does not know, and the name must match in upper and lower case.
    EXPECT_EQ(loader->Open(u"OtherPlugIn"), 0);
    EXPECT_EQ(loader->Open(u"vektaviplugin"), 0);
    // Two openers share the plug-in, so the service must stay until both have closed it.
    const int32_t a = loader->Open(u"VekTaviPlugIn");
    const int32_t b = loader->Open(u"VekTaviPlugIn");
    ASSERT_NE(a, 0);
    loader->Close(a);
    // Closing 0 must not count as a close, or the second opener would lose the service.
    loader->Close(0);
    auto service = ZelRef<ShortMessageService>::Adopt(
        static_cast<ShortMessageService*>(engine.QueryObject(&SVC_SHORT_MESSAGE)));
    ASSERT_TRUE(service) << "one opener is left";
    Results from;
    service->AddListener(&from);
    service->Send(&from, u"1", u"x");
    // The engine's own tick is used here, to show that it reaches the service without a direct
    // call.
    engine.Tick();
    EXPECT_EQ(from.results, std::vector<int32_t>{SendResultListener::kSent});
    service->RemoveListener(&from);
    loader->Close(b);
    // The last close withdraws the service from the engine even though the test still holds a
    // reference to it.
    EXPECT_EQ(engine.QueryObject(&SVC_SHORT_MESSAGE), nullptr);
}
