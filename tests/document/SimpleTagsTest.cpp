// Links, meta, redirect and event tags on a real page view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageWorld.h"
#include "core/host/EventCodes.h"
#include "document/tags/EventElement.h"
#include "document/tags/LinkElement.h"
#include "support/AnsweringHostUi.h"
#include "vekstdui/VekUCMessages.h"
#include "view/PageView.h"
#include "view/TextLabel.h"

namespace {

std::string Page(const std::string& body) { return "<html><body>" + body + "</body></html>"; }

// Gives null both when no element has the name and when the one found is not a link, so one check
// covers both.
LinkElement* FindLink(PageWorld& w, const std::string& name) { return dynamic_cast<LinkElement*>(w.Find(name)); }

// What reached the handler, as "command X" and "url X", in order.
std::vector<std::string> Sent(const PageWorld& w) {
    // The listener's events are not cleared between clicks, so a later call returns the earlier
    // entries again, followed by the new ones.
    std::vector<std::string> out;
    for (const auto& e : w.listener.events) {
        if (e.code == EVT_COMMAND) out.push_back("command " + e.items[0]);
        if (e.code == EVT_NAVIGATE_URL) out.push_back("url " + e.items[0]);
    }
    return out;
}

}  // namespace

// The enquiry is put once for the command and once for the URL, in that order, and each answer
// decides its own action alone. With answers 1, 0 the command goes out and the URL does not; with
// 0, 1 it is the other way round. Without an enquiry nothing is asked and both go out.
TEST(LinkElement, ReleaseSendsCommandAndUrlEachAfterItsQuestion) {
    struct Case {
        const char* what;
        std::string attributes;
        bool hostUi;
        std::vector<int32_t> answers;
        std::vector<std::string> sent;
        size_t questions;
    };
    const std::string both = "href=next.html onclick=cmd1 enquiry=Sure?";
    const Case cases[] = {
        {"yes, yes", both, true, {1, 1}, {"command cmd1", "url http://h/next.html"}, 2},
        {"yes, no", both, true, {1, 0}, {"command cmd1"}, 2},
        {"no, yes", both, true, {0, 1}, {"url http://h/next.html"}, 2},
        {"no host dialogs: no", both, false, {}, {}, 0},
        {"no enquiry: both at once", "href=next.html onclick=cmd1", true, {}, {"command cmd1", "url http://h/next.html"}, 0},
        {"onclick alone", "onclick=cmd1", true, {}, {"command cmd1"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the page world so that it is destroyed after it: the host keeps a plain
        // pointer to these dialogs.
        AnsweringHostUi dialogs;
        dialogs.answers.assign(c.answers.begin(), c.answers.end());
        PageWorld w;
        if (c.hostUi) w.host.ui = &dialogs;
        w.Load(Page("<a name=go " + c.attributes + ">Go</a>"));
        LinkElement* link = FindLink(w, "go");
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->GetKind(), KIND_LINK);
        link->OnTextClick(0, 0);  // a press only focuses
        EXPECT_TRUE(Sent(w).empty());
        link->OnTextClick(0, 1);
        EXPECT_EQ(Sent(w), c.sent);
        EXPECT_EQ(dialogs.asked.size(), c.questions);
    }
}

// A command that stops the page leads away from it: the link does not go
// on to its href, that time only.
TEST(LinkElement, ACommandThatStopsThePageEndsTheClick) {
    PageWorld w;
    w.Load(Page("<a name=go href=next.html onclick=cmd1>Go</a>"));
    LinkElement* link = FindLink(w, "go");
    ASSERT_NE(link, nullptr);
    // The handler captures this flag by reference, so clearing it below changes what the next
    // click meets without a new handler or page.
    bool stop = true;
    // The stop is broadcast from inside the listener, while the link is still handling the click:
    // after its command went out and before it turns to its href.
    w.listener.onEvent = [&](uint32_t code) {
        if (code == EVT_COMMAND && stop) w.root->Broadcast(EVT_STOP, nullptr);
    };
    link->OnTextClick(0, 1);
    EXPECT_EQ(Sent(w), std::vector<std::string>{"command cmd1"});
    stop = false;
    link->OnTextClick(0, 1);
    // Three entries: the command of the stopped click, then the command and URL of the second. The
    // stop left no mark on the link.
    EXPECT_EQ(Sent(w), (std::vector<std::string>{"command cmd1", "command cmd1", "url http://h/next.html"}));
}

TEST(LinkElement, PenAndSelectKeyReachTheLinkThroughItsText) {
    PageWorld w;
    w.Load(Page("<pre>first</pre><a href=a.html>one</a><pre>x</pre><a href=b.html>two</a>"));
    // Plain text gets labels too: 0 is "first", 1 is link "one", 2 is "x" and 3 is link "two".
    std::vector<TextLabel*> labels = w.Labels();
    ASSERT_EQ(labels.size(), 4u);
    ZelPoint p;
    labels[3]->ClientToScreen(&p);
    // The pen press focuses the second link; its release follows it.
    w.view->SendMsg(MSG_PEN_DOWN, PackPoint(p.x + 2, p.y + 2), 0);
    EXPECT_EQ(w.view->GetFocusedNode(), labels[3]);
    EXPECT_TRUE(Sent(w).empty());
    w.view->SendMsg(MSG_PEN_UP, PackPoint(p.x + 2, p.y + 2), 0);
    EXPECT_EQ(Sent(w), std::vector<std::string>{"url http://h/b.html"});
    // The select key acts on its release.
    w.view->SetFocusIndex(0);
    // Focus indexes count only the entries that can take focus, so index 0 is link "one" although
    // its label is the second. The key press leaves the count at one; the release adds a.html.
    w.view->SendMsg(MSG_KEY_DOWN, KEY_SELECT, 0);
    EXPECT_EQ(Sent(w).size(), 1u);
    w.view->SendMsg(MSG_KEY_UP, KEY_SELECT, 0);
    EXPECT_EQ(Sent(w), (std::vector<std::string>{"url http://h/b.html", "url http://h/a.html"}));
}

// A href starting with "#" makes the link local: the "#" is stripped and the rest is looked up as
// an element name. The link moves the focus itself instead of sending a URL.
TEST(LinkElement, InPageLinkFocusesTheNamedElementAndSendsNothing) {
    std::string filler;
    // Thirty lines push the target below the visible area; without them the scroll position could
    // stay 0 and the check below would fail.
    for (int i = 0; i < 30; ++i) filler += "<pre>line " + std::to_string(i) + "</pre><br>";
    PageWorld w;
    w.Load(Page("<a name=up href=#top title=Tip>up</a><a name=none href=#nowhere>none</a>" + filler +
                "<a name=top href=t.html>Top</a>"));
    LinkElement* up = FindLink(w, "up");
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->GetKind(), KIND_LINK_LOCAL);
    EXPECT_EQ(up->GetHref(), ZelString(u"top"));
    EXPECT_EQ(up->GetFirstChild()->GetTitle(), ZelString(u"Tip"));
    Element* target = w.Find("top");
    up->OnTextClick(0, 1);
    EXPECT_EQ(w.view->GetFocusedNode(), target->GetNode());
    ZelPoint scroll;
    w.view->GetScrollPos(&scroll);
    EXPECT_GT(scroll.y, 0) << "the target is scrolled into view";
    // No element is called "nowhere", so the focus stays where the first link put it.
    FindLink(w, "none")->OnTextClick(0, 1);
    EXPECT_EQ(w.view->GetFocusedNode(), target->GetNode());
    EXPECT_TRUE(Sent(w).empty());
}

// With no content the link gets no node, so there is nothing to focus or tap. The plain text
// beside it does not count as a focus entry either.
TEST(LinkElement, AnEmptyLinkNeverActs) {
    PageWorld w;
    w.Load(Page("<a name=e href=x.html></a><pre>text</pre>"));
    EXPECT_EQ(FindLink(w, "e")->GetNode(), nullptr);
    EXPECT_EQ(w.view->GetFocusCount(), 0);
}

// The name wins when both it and http-equiv are given, and a missing attribute is reported as an
// empty string, so there are two items in each case.
TEST(MetaElement, ReportsNameOrHttpEquivAndContent) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"name=n http-equiv=h content=c", {"n", "c"}},
        {"http-equiv=h content=c", {"h", "c"}},
        {"content=c", {"", "c"}},
        {"name=n", {"n", ""}},
    };
    for (const auto& [attributes, sent] : cases) {
        PageWorld w;
        w.Load("<html><head><meta " + attributes + "></head><body></body></html>");
        std::vector<std::vector<std::string>> metas;
        for (const auto& e : w.listener.events)
            if (e.code == EVT_META && !e.items.empty()) metas.push_back(e.items);
        // Comparing with a list of one also checks that the tag reports only once.
        EXPECT_EQ(metas, std::vector<std::vector<std::string>>{sent}) << attributes;
    }
}

// An empty href counts as none: it is not resolved to the page's own address, and no event goes
// out.
TEST(RedirectElement, AsksForItsResolvedHrefAndNothingWithoutOne) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"<redirect href=next.html></redirect>", {"http://h/next.html"}},
        {"<redirect></redirect>", {}},
        {"<redirect href=\"\"></redirect>", {}},
    };
    for (const auto& [markup, sent] : cases) {
        PageWorld w;
        w.Load(Page(markup));
        EXPECT_EQ(w.listener.Names(EVT_REDIRECT), sent) << markup;
    }
}

TEST(EventElement, FiresOnceAfterItsTimeout) {
    struct Case {
        std::string attributes;
        uint32_t after;               // ms from parsing to the first tick
        std::vector<std::string> calls;  // after two ticks
    };
    // The timeout must be exceeded, not just reached: 3000 ms does nothing at 3000 and fires at
    // 3001, and 0 needs one more millisecond. With -5 the event is due at once, since 0 is already
    // greater. Types are matched with case, so "Refresh" is treated like a missing type and
    // navigates to the href.
    const Case cases[] = {
        {"type=refresh timeout=3000", 3000, {}},
        {"type=refresh timeout=3000", 3001, {"refresh"}},
        {"type=back timeout=10", 11, {"back"}},
        {"type=gohome timeout=0", 1, {"home"}},
        {"type=gohome timeout=0", 0, {}},
        {"timeout=-5", 0, {"navigate http://h/e.html"}},
        {"type=Refresh timeout=1", 2, {"navigate http://h/e.html"}},
        {"type=back", 100000, {}},  // no timeout: never
    };
    for (const Case& c : cases) {
        PageWorld w;
        w.Load(Page("<event href=e.html " + c.attributes + "></event>"));
        // The clock is shared by all pages and is not reset, so it is moved on relative to the
        // load. The second tick would add a second call if the event stayed armed after firing.
        UiWorld::now += c.after;
        w.root->Tick();
        w.root->Tick();
        EXPECT_EQ(w.owner.calls, c.calls) << c.attributes << " after " << c.after;
    }
    // With neither a type nor a href there is nowhere to go, so the expired timeout causes no
    // call.
    PageWorld noHref;
    noHref.Load(Page("<event timeout=1></event>"));
    UiWorld::now += 5;
    noHref.root->Tick();
    EXPECT_TRUE(noHref.owner.calls.empty());
}

TEST(EventElement, StoppingThePageDisarmsIt) {
    PageWorld w;
    w.Load(Page("<event type=back timeout=10></event>"));
    w.root->Broadcast(EVT_STOP, nullptr);
    // Far beyond the 10 ms timeout, so only the stop can explain that "back" is not called.
    UiWorld::now += 100;
    w.root->Tick();
    EXPECT_TRUE(w.owner.calls.empty());
}
