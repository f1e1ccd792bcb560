// Decks through the plug-in object's own control and tag classes, on local
// files made here: which card shows, moves between cards, entry actions and
// the history they leave.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "ControlFixture.h"
#include "support/TestPackage.h"
#include "vekstdui/VekKIVFrame.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekUCMessages.h"
#include "vekstdui/VekUCNodeDump.h"

using Strings = std::vector<std::string>;

namespace {
ControlWorld::Setup PlugInSetup() {
    ControlWorld::Setup setup;
    setup.plugIn = true;
    return setup;
}

// The skin's button frame, for the do's button.
void AddButtonFrame(ControlWorld& world) {
    VekKIVFrame* button = VekKIVFrame::CreateFrame(4);
    button->fonts[0].Set(world.font);
    button->size = ZelPoint(40, 20);
    world.package->AddFrame(8001, button);
}

std::string Shown(ControlWorld& world) { return VekUCNodeDump::Tree(world.control->GetUiEngine()->GetTopForm()); }

// Three cards, each with one thing to press: a link, an anchor, a do.
const std::string kDeck =
    "<?xml version=\"1.0\"?><wml>"
    "<card id=one title=One><p>first <a href=#three>to three</a></p></card>"
    "<card id=two title=Two><p>second <anchor>to one<go href=\"#one\"/></anchor></p></card>"
    "<card id=three title=Three><p>third</p><do label=Next><go href=\"#two\"/></do></card></wml>";

// Lines the page's own navigations leave.
Strings Navigations(const RecordingSink& sink) {
    Strings out;
    for (const std::string& line : sink.lines)
        if (line.rfind("EVT_NAVIGATE", 0) == 0) out.push_back(line);
    return out;
}
}  // namespace

TEST(WmlDeck, ShowsTheFirstCardOrTheOneTheFragmentNames) {
    const struct {
        const char* fragment;
        const char* title;
        const char* text;
    } cases[] = {{"", "One", "\"first\""}, {"#two", "Two", "\"second\""}, {"#nothing", "One", "\"first\""}};
    for (const auto& c : cases) {
        ControlWorld world(PlugInSetup());
        ZelString url = world.WritePage("d.wml", kDeck) + ZelString::FromUtf8String(c.fragment);
        world.Navigate(url);
        world.Load();
        EXPECT_EQ(world.sink.Of("EVT_LOAD_DONE").size(), 1u) << c.fragment;
        EXPECT_EQ(ToUtf8(world.control->GetTitle()), c.title) << c.fragment;
        EXPECT_NE(Shown(world).find(c.text), std::string::npos) << Shown(world);
        EXPECT_EQ(world.History(), Strings{ToUtf8(url)});
    }
}

// A link, a do and an anchor each move to their card without a request;
// the URL names the card shown, the history keeps the deck once.
TEST(WmlDeck, LinksDoAndAnchorSwitchCardsWithoutARequest) {
    ControlWorld world(PlugInSetup());
    AddButtonFrame(world);
    ZelString url = world.WritePage("d.wml", kDeck);
    world.Navigate(url);
    world.Load();
    const Strings load = Navigations(world.sink);
    for (const char* title : {"Three", "Two", "One"}) {
        world.Key(KEY_SELECT);
        EXPECT_EQ(ToUtf8(world.control->GetTitle()), title);
    }
    EXPECT_EQ(ToUtf8(world.control->GetUrl()), ToUtf8(url) + "#one");
    EXPECT_NE(Shown(world).find("\"first\""), std::string::npos) << Shown(world);
    EXPECT_EQ(Navigations(world.sink), load);
    EXPECT_EQ(world.History(), Strings{ToUtf8(url)});
    // The URL had a fragment: it is replaced.
    world.Key(KEY_SELECT);
    EXPECT_EQ(ToUtf8(world.control->GetUrl()), ToUtf8(url) + "#three");
}

// The card's onenterforward runs once the deck is shown and announced: the
// deck, then the target, each once in the history.
TEST(WmlDeck, AnEntryActionToAUrlNavigatesOnceTheDeckHasLoaded) {
    for (const char* card : {"<card onenterforward=b.html><p>deck</p></card>",
                             "<card><onevent type=OnEnterForward><go href=b.html/></onevent><p>deck</p></card>"}) {
        ControlWorld world(PlugInSetup());
        ZelString deck = world.WritePage("d.wml", std::string("<wml>") + card + "</wml>");
        ZelString target = world.WritePage("b.html", "<html><title>B</title></html>");
        world.Navigate(deck);
        world.Load();
        world.Load();
        Strings expected{"EVT_LOAD_DONE 0", "EVT_NAVIGATE_START " + Q(target)};
        Strings seen;
        for (const std::string& line : world.sink.lines)
            if (line == "EVT_LOAD_DONE 0" || line.rfind("EVT_NAVIGATE_START", 0) == 0) seen.push_back(line);
        EXPECT_EQ(seen, (Strings{"EVT_NAVIGATE_START " + Q(deck), "EVT_LOAD_DONE 0", "EVT_NAVIGATE_START " + Q(target),
                                 "EVT_LOAD_DONE 0"}))
            << card;
        EXPECT_EQ(ToUtf8(world.control->GetTitle()), "B");
        EXPECT_EQ(world.History(), (Strings{ToUtf8(deck), ToUtf8(target)}));
    }
}

// Two cards that enter each other: the chain stops and the deck is shown.
TEST(WmlDeck, AnEntryLoopBetweenTwoCardsEnds) {
    for (const char* deck :
         {"<wml><card id=a title=A onenterforward=#b></card><card id=b title=B onenterforward=#a></card></wml>",
          "<wml><card id=a title=A><onevent type=onenterforward><go href=#b/></onevent></card>"
          "<card id=b title=B><onevent type=onenterforward><go href=#a/></onevent></card></wml>"}) {
        ControlWorld world(PlugInSetup());
        world.Navigate(world.WritePage("d.wml", deck));
        world.Load();
        EXPECT_EQ(world.sink.Of("EVT_LOAD_DONE").size(), 1u) << deck;
        EXPECT_EQ(world.control->GetLoadState(), BrowserControl::kLoaded);
        EXPECT_EQ(ToUtf8(world.control->GetTitle()), "A") << deck;
        EXPECT_EQ(Navigations(world.sink).size(), 1u) << deck;
    }
}

// A card shown after the control was made smaller is laid out for the new
// size: its view and its text stay inside.
TEST(WmlDeck, ACardShownAfterAResizeTakesTheNewSize) {
    ControlWorld world(PlugInSetup());
    std::string words;
    for (int i = 0; i < 30; ++i) words += "word" + std::to_string(i) + " ";
    world.Navigate(world.WritePage("d.wml", "<wml><card><p><a href=#two>on</a></p></card><card id=two><p>" + words +
                                                "</p></card></wml>"));
    world.Load();
    world.control->SetSize(ZelPoint(120, 200));
    world.Key(KEY_SELECT);
    std::string dump = Shown(world);
    EXPECT_EQ(dump.rfind("PageView @0,0 120x200", 0), 0u) << dump;
    std::regex label("TextLabel @(-?\\d+),-?\\d+ (\\d+)x");
    int labels = 0;
    for (auto it = std::sregex_iterator(dump.begin(), dump.end(), label); it != std::sregex_iterator(); ++it, ++labels)
        EXPECT_LE(std::stoi((*it)[1]) + std::stoi((*it)[2]), 120) << dump;
    EXPECT_GT(labels, 0) << dump;
    EXPECT_NE(dump.find("word29\""), std::string::npos) << dump;
}
