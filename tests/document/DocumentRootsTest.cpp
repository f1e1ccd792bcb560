// The html root, head and body on a real page view: the view as the control
// asks for it, "$" references in link URLs, the meta notice, the body's page
// settings, the fragment and the saved focus, and the teardown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageWorld.h"
#include "core/host/EventCodes.h"
#include "document/tags/LinkElement.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekUCMessages.h"
#include "view/PageView.h"
#include "view/TextLabel.h"
#include "zelcore/ZelRect.h"

namespace {

// Wraps body content in the least markup that makes a page. Tests that need a head, body
// attributes or stray text around the root write their markup out in full.
std::string Page(const std::string& body) { return "<html><body>" + body + "</body></html>"; }

// Releases the link named name as the select key would.
void Activate(PageWorld& w, const std::string& name) {
    // The cast gives null both for a name nobody has and for an element that is not a link. The
    // ASSERT leaves only this helper, so the calling test goes on and its own checks fail as well.
    auto* link = dynamic_cast<LinkElement*>(w.Find(name));
    ASSERT_NE(link, nullptr);
    link->OnTextClick(0, 1);
}

// Makes a page taller than the view: twenty of these lines overfill the 60 and 100 pixel high
// views below, and without that overflow no scroll position could move.
std::string Lines(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "<pre>line " + std::to_string(i) + "</pre><br>";
    return text;
}

}  // namespace

TEST(HtmlElement, ShowsAStyledViewWhereTheControlIs) {
    struct Case {
        int32_t style;
        int32_t bar;
        int32_t keyScrolls;
    };
    // The style is a pair of bits: 1 shows the bar, 2 lets the keys scroll, and 3 does both. All
    // four combinations run, so neither bit can lean on the other.
    for (const Case c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{2, 0, 1}, Case{3, 1, 1}}) {
        SCOPED_TRACE(c.style);
        PageWorld w;
        w.owner.style = c.style;
        w.owner.pos = ZelPoint(5, 7);
        w.owner.size = ZelPoint(100, 60);
        PageView* view = w.Load(Page(Lines(20)));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(w.ui.engine->GetTopForm(), view);
        // The loader hands out the view without a reference for the caller, so the tests use the
        // pointer but do not release it.
        EXPECT_EQ(view->GetRefCount(), 1);  // the engine's
        EXPECT_EQ(view->GetPos(), ZelPoint(5, 7));
        EXPECT_EQ(view->GetSize(), ZelPoint(100, 60));
        EXPECT_EQ(view->IsVScrollBarVisible(), c.bar);
        // The content is far taller than 60 pixels in all cases, so an offset of 0 comes from the
        // style and not from a lack of anything to scroll.
        view->SendMsg(MSG_KEY_DOWN, KEY_DOWN, 0);
        ZelPoint scroll;
        view->GetScrollPos(&scroll);
        EXPECT_EQ(scroll.y, c.keyScrolls ? PageView::kKeyStep : 0);
    }
}

TEST(HtmlElement, ParsesBetweenTheFirstTagAndTheLastEndTag) {
    // Text outside the root is dropped, the "b" behind the end tag as well as the "lost" ahead of
    // the first tag.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"<html><pre>a</pre></html>b", {"a"}},
        {"lost<html><pre>a</pre><pre>b</pre></html>", {"a", "b"}},
        // A declaration first: the html tag is content without a creator.
        {"<!DOCTYPE html><html><body><pre>a</pre></body></html>", {"a"}},
    };
    for (const auto& [markup, texts] : cases) {
        SCOPED_TRACE(markup);
        PageWorld w;
        ASSERT_NE(w.Load(markup), nullptr);
        std::vector<std::string> shown;
        for (TextLabel* label : w.Labels()) shown.emplace_back(label->GetText());
        // Comparing the whole list checks the order of the labels too, and catches one made from
        // text that should have been dropped.
        EXPECT_EQ(shown, texts);
    }
}

TEST(HtmlElement, WithoutAUiEngineThePageIsReadButNotShown) {
    PageWorld w;
    // Must be cleared before the load, since the load is what looks for an engine to show the page
    // on.
    w.page.uiEngine = nullptr;
    EXPECT_EQ(w.Load("<html><head><title>T</title></head><body>x</body></html>"), nullptr);
    EXPECT_EQ(w.page.title, u"T");
    EXPECT_EQ(w.listener.events.size(), 1u);  // the meta notice
}

TEST(HtmlElement, FillsReferencesInLinkUrls) {
    // The name in a reference ends at the next "&" or at the end of the URL, and the bracketed
    // forms give the same result as the bare one. An unknown name leaves an empty value, and the
    // space of "two words" arrives as %20.
    const std::pair<const char*, const char*> cases[] = {
        {"s?q=$in&p=2", "http://h/s?q=two%20words&p=2"},
        {"s?q=$(in:e)&p=2", "http://h/s?q=two%20words&p=2"},
        {"s?q=$(in)&p=2", "http://h/s?q=two%20words&p=2"},
        {"s?q=$in", "http://h/s?q=two%20words"},
        {"s?q=$nobody&p=2", "http://h/s?q=&p=2"},
        {"s?a=$in&b=$in", "http://h/s?a=two%20words&b=two%20words"},
        {"s?q=$dollar&p=2", "http://h/s?q=a$in&p=2"},
        {"s?q=1&p=2", "http://h/s?q=1&p=2"},
    };
    for (const auto& [href, url] : cases) {
        SCOPED_TRACE(href);
        PageWorld w;
        // The value of "dollar" looks like a reference itself. It must come out as a$in, which
        // shows that filled text is not searched for references again.
        w.Load(Page(std::string("<input name=in value=\"two words\"></input><input name=dollar value=a$in></input>"
                                "<a name=go href=\"") + href + "\">go</a>"));
        Activate(w, "go");
        // Matching the complete list also requires that one click raises exactly one navigation.
        EXPECT_EQ(w.listener.Names(EVT_NAVIGATE_URL), std::vector<std::string>{url});
    }
}

// A field that counts how often any field's name is read.
class CountedNameProbe : public Element {
public:
    static Element* Create() { return new CountedNameProbe(); }
    const ZelString& GetName() const override {
        ++reads;
        return Element::GetName();
    }
    // Static, so that the const GetName can count and so that the reads of all probes add up in
    // one number.
    static inline int reads = 0;
};

// A link that names every field of a large page: each reference takes the
// first field of its name, and one walk of the page serves them all.
TEST(HtmlElement, FillsManyReferencesInOneWalkOfThePage) {
    // Large enough to tell the two ways apart: searching the page anew for each reference would
    // read about two million names, while one walk reads some two thousand.
    constexpr int kFields = 2000;
    std::string fields, href = "s?", url = "http://h/s?";
    for (int i = 0; i < kFields; ++i) {
        std::string n = std::to_string(i);
        fields += "<field name=f" + n + " value=v" + n + "></field>";
        href += "a=$f" + n + "&";
        url += "a=v" + n + "&";
    }
    // A second f7 near the end of the page. Its value "later" must not show up, neither for $f7
    // nor for $(f7:e), because the first field of a name wins.
    fields += "<field name=f7 value=later></field>";
    href += "b=$(f7:e)&c=$missing";
    url += "b=v7&c=";
    PageWorld w;
    RegisterProbe(w.registry, u"field", CountedNameProbe::Create);
    w.Load(Page(fields + "<a name=go href=\"" + href + "\">go</a>"));
    auto* link = dynamic_cast<LinkElement*>(w.Find("go"));
    ASSERT_NE(link, nullptr);
    // Reset after loading and after the look-up of the link, as both may read names that do not
    // belong to the click.
    CountedNameProbe::reads = 0;
    link->OnTextClick(0, 1);
    EXPECT_EQ(w.listener.Names(EVT_NAVIGATE_URL), std::vector<std::string>{url});
    // The limit is 2001: the 2000 numbered fields and the second f7. The link is no probe, so
    // reading its name is not counted.
    EXPECT_LE(CountedNameProbe::reads, kFields + 1) << "each field's name is read once";
}

TEST(HtmlElement, ReferencesTakeTheValueOfTheMomentAndLeaveTheHref) {
    PageWorld w;
    w.Load(Page("<input name=in value=first></input><a name=go href=\"s?q=$in\">go</a>"));
    Activate(w, "go");
    // Changed without a new load, so the second click only gets "second" if it reads the field
    // again.
    w.Find("in")->SetValue(u"second");
    Activate(w, "go");
    EXPECT_EQ(w.listener.Names(EVT_NAVIGATE_URL), (std::vector<std::string>{"http://h/s?q=first", "http://h/s?q=second"}));
    // The relative URL is resolved but the reference stays. Had the first click stored its filled
    // URL here, the second would have found nothing left to fill.
    EXPECT_EQ(w.Find("go")->GetHref(), u"http://h/s?q=$in");
}

TEST(HtmlElement, RelaysEventsToTheHandler) {
    PageWorld w;
    w.Load(Page("<span name=s></span>"));
    Element* child = w.Find("s");
    // Drops whatever the load itself raised, so that the counts below start from zero.
    w.listener.events.clear();
    // With no request to carry, the event ends at the root: the answer is 0 and the handler hears
    // nothing.
    EXPECT_EQ(child->SendEvent(EVT_NAVIGATE_REQUEST, nullptr), 0);  // a submit outside any form
    EXPECT_TRUE(w.listener.events.empty());
    PageRequest request;
    ZelString command(u"WDLBack");
    // 7 is what the recording handler answers, so seeing it here proves that the answer travels
    // back down to the sender.
    EXPECT_EQ(child->SendEvent(EVT_NAVIGATE_REQUEST, &request), 7);
    EXPECT_EQ(child->SendEvent(EVT_COMMAND, &command), 7);
    ASSERT_EQ(w.listener.events.size(), 2u);
    // The same address means that the handler gets the sender's own request and could change it in
    // place.
    EXPECT_EQ(w.listener.events[0].arg, &request);
    EXPECT_EQ(w.listener.events[1].arg, &command);
    w.root->SetHandler(nullptr);
    EXPECT_EQ(child->SendEvent(EVT_COMMAND, &command), 0);
}

TEST(HeadElement, TellsWhetherThePageHadMetaData) {
    struct Case {
        const char* markup;
        std::vector<std::vector<std::string>> metas;  // {} for the null notice
    };
    // {{}} stands for one notice without items and {{}, {}} for two, one for each empty head. When
    // there are metas, they are reported one by one and no null notice is added, even if they
    // stand in the body.
    const Case cases[] = {
        {"<html><head><title>t</title></head><body></body></html>", {{}}},
        {"<html><head><meta name=a content=1><meta http-equiv=b name=b content=2></head></html>", {{"a", "1"}, {"b", "2"}}},
        {"<html><body><meta name=a content=1></body></html>", {{"a", "1"}}},
        {"<html><head></head><head></head></html>", {{}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        PageWorld w;
        w.Load(c.markup);
        std::vector<std::vector<std::string>> metas;
        for (const auto& e : w.listener.events)
            if (e.code == EVT_META) metas.push_back(e.items);
        EXPECT_EQ(metas, c.metas);
    }
}

TEST(BodyElement, SetsTheMarginsAndTheScrollBarOfThePage) {
    struct Case {
        int32_t style;
        const char* body;
        // Used as four distances in the order left, top, right, bottom, not as a rectangle with
        // corners.
        ZelRect margins;  // bar included
        int32_t bar;
    };
    // The scroll attribute overrules the style both ways, and a word it does not know leaves the
    // style in force. A visible bar adds 6 to the right margin, so rmargin=5 stays 5 once
    // scroll=no removes the bar.
    const Case cases[] = {
        {0, "<body>", ZelRect(0, 0, 0, 0), 0},
        {1, "<body>", ZelRect(0, 0, 6, 0), 1},
        {1, "<body scroll=no>", ZelRect(0, 0, 0, 0), 0},
        {0, "<body scroll=yes>", ZelRect(0, 0, 6, 0), 1},
        {1, "<body scroll=maybe>", ZelRect(0, 0, 6, 0), 1},
        {0, "<body lmargin=3 tmargin=4 rmargin=5 bmargin=6>", ZelRect(3, 4, 5, 6), 0},
        {1, "<body rmargin=5 scroll=no>", ZelRect(0, 0, 5, 0), 0},
        // Page numbers stay within what a layout can take.
        {0, "<body lmargin=-5 tmargin=x rmargin=99999999>", ZelRect(0, 0, Element::kMaxMarkupSize, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        PageWorld w;
        w.owner.style = c.style;
        PageView* view = w.Load(std::string("<html>") + c.body + "<pre>x</pre></body></html>");
        ZelRect margins;
        view->GetMargins(&margins);
        EXPECT_EQ(margins, c.margins);
        EXPECT_EQ(view->IsVScrollBarVisible(), c.bar);
    }
}

TEST(BodyElement, ColoursAndLineSpacingApplyToTheContentAfterThem) {
    PageWorld w;
    // The control's values differ from those of the body tag, so each colour and height below
    // tells which of the two it came from.
    w.page.defaultBackgroundColor = 0xFFFFFF;
    w.page.defaultTextColor = 0x111111;
    w.page.defaultLinkColor = 0x0000FF;
    w.page.lineSpacing = 1;
    w.Load("<html><head><pre>head</pre></head><body bgcolor=#ff0000 text=255 link=#00ff00 linespace=3>"
           "<pre>body</pre><a href=u>link</a><pre>aaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbb cc</pre></body></html>");
    std::vector<TextLabel*> labels = w.Labels();
    // Has to stop the test, because the checks below index into the list.
    ASSERT_EQ(labels.size(), 6u);
    // The head is read before the body tag, so its label still has the control's colour.
    EXPECT_EQ(labels[0]->GetColor(), 0x111111u);
    // A plain number is taken as decimal, while a leading # marks hex digits as in the link
    // colour.
    EXPECT_EQ(labels[1]->GetColor(), 255u);
    EXPECT_EQ(labels[2]->GetColor(), 0x00FF00u);
    EXPECT_EQ(w.page.pageBackgroundColor, 0xFF0000u);
    EXPECT_EQ(w.page.lineSpacing, 3);
    // The long word breaks into two rows of 16 with one gap of 3 between them, 35 in all. The
    // control's spacing of 1 would have given 33.
    EXPECT_EQ(labels[4]->GetSize(), ZelPoint(120, 2 * 16 + 3));
    // The next page starts from the control's colours again.
    PageWorld next;
    next.page.defaultTextColor = 0x222222;
    // Stands for a colour left behind by an earlier page. The load has to overwrite it with the
    // default, or the label would show 0x333333.
    next.page.pageTextColor = 0x333333;
    next.Load(Page("x"));
    EXPECT_EQ(next.Labels()[0]->GetColor(), 0x222222u);
}

TEST(HtmlElement, FragmentFocusesTheNamedElementThenTheSavedIndexApplies) {
    struct Case {
        const char* url;
        int32_t savedIndex;
        int32_t focus;
        bool scrolled;
    };
    // The page has three focus entries: one is 0, two is 1 and end is 2. A saved index of 0 or 1
    // beats the fragment and also keeps the page from scrolling to it; -1 and 9 name no entry, so
    // the fragment decides.
    const Case cases[] = {
        {"http://h/p.html", -1, 0, false},
        {"http://h/p.html#end", -1, 2, true},
        {"http://h/p.html#end", 0, 0, false},
        {"http://h/p.html#end", 1, 1, false},
        {"http://h/p.html#end", 9, 2, true},
        {"http://h/p.html#nobody", -1, 0, false},
        // An anchor without a target is no focus entry but can be shown.
        {"http://h/p.html#anchor", -1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.url) + " " + std::to_string(c.savedIndex));
        PageWorld w;
        // Twenty lines stand above both named links, so in a view 100 high neither can be shown
        // without scrolling.
        w.owner.size = ZelPoint(120, 100);
        // Belongs to the request, so it has to be in place before the load that applies it.
        w.page.request.focusIndex = c.savedIndex;
        PageView* view = w.Load(Page("<a href=x>one</a><a href=y>two</a>" + Lines(20) +
                                     "<a name=anchor>anchor</a><a name=end href=z>end</a>" + Lines(20)),
                                c.url);
        EXPECT_EQ(view->GetFocusIndex(), c.focus);
        ZelPoint scroll;
        view->GetScrollPos(&scroll);
        EXPECT_EQ(scroll.y > 0, c.scrolled) << scroll.y;
    }
    PageWorld w;
    w.page.fragment = u"end";  // the navigation's own fragment, for a URL without "#"
    w.Load(Page("<a href=x>one</a><a name=end href=z>end</a>"));
    // There are only two links here, so "end" is entry 1.
    EXPECT_EQ(w.view->GetFocusIndex(), 1);
    EXPECT_EQ(w.page.fragment, u"end");
}

TEST(HtmlElement, TeardownDestroysTheElementsThenClosesTheForm) {
    // The counter is shared by all tests in the program, so the checks compare against its value
    // at the start instead of zero.
    const int alive = ProbeElement::alive;
    PageWorld w;
    PageView* view = w.Load(Page("<span name=s><pre>x</pre></span><span></span>"));
    ASSERT_EQ(ProbeElement::alive, alive + 2);
    int stopsWithForm = 0;
    // Goes from the root to the body to the body's children. The cast holds because the body has
    // nothing but the two spans, both of them probes.
    for (Element* e = w.root->GetFirstChild()->GetFirstChild(); e; e = e->GetNext()) {
        // Adds 1 for each element that still finds its view on top while it stops. The sum of 2
        // below is what proves the order: closing the form first would leave it at 0.
        static_cast<ProbeElement*>(e)->onStop = [&] { stopsWithForm += w.ui.engine->GetTopForm() == view; };
    }
    w.root->Release();
    // The pointer is dead after the release, so the world must not be left holding it.
    w.root = nullptr;
    EXPECT_EQ(stopsWithForm, 2);
    EXPECT_EQ(ProbeElement::alive, alive);
    EXPECT_EQ(w.ui.engine->GetTopForm(), nullptr);
}
