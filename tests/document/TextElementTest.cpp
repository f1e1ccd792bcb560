// Text runs and headings in a real page view: their kinds and nodes, colour
// and underline, and text inside links (how runs are laid out over their
// labels is in the golden pages, tests/layout/pages/).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "PageWorld.h"
#include "core/host/EventCodes.h"
#include "document/PageBuilder.h"
#include "document/tags/LinkElement.h"
#include "document/tags/TextElement.h"
#include "support/LayoutDump.h"
#include "vekstdui/VekUCMessages.h"
#include "view/PageView.h"
#include "view/TextLabel.h"
#include "zelcore/ZelCanvas.h"
#include "zelcore/ZelPalette.h"

namespace {

std::string Page(const std::string& body) { return "<html><body>" + body + "</body></html>"; }

}  // namespace

TEST(TextElement, KindsAndNodes) {
    PageWorld w;
    w.Load(Page("<pre>p</pre><h1>one</h1><h2>two</h2>plain<pre></pre>"));
    std::vector<int32_t> kinds;
    Element* body = w.root->GetFirstChild();
    ASSERT_NE(body, nullptr);
    for (Element* e = body->GetFirstChild(); e; e = e->GetNext()) {
        kinds.push_back(e->GetKind());
        EXPECT_NE(e->GetNode(), nullptr);
        EXPECT_EQ(e->GetFirstChild(), nullptr);
    }
    EXPECT_EQ(kinds, (std::vector<int32_t>{KIND_PRE, KIND_H1, KIND_H2, KIND_PRE, KIND_PRE}));
    // Without a page view the element only reads its text.
    PageWorld bare;
    bare.page.uiEngine = nullptr;
    EXPECT_EQ(bare.Load(Page("<h1>t</h1>")), nullptr);
    EXPECT_EQ(bare.root->GetFirstChild()->GetFirstChild()->GetNode(), nullptr);
}

namespace {
struct LookCase {
    const char* body;
    uint32_t colour;
    int32_t underline;
    int32_t focusEntries;
};
}  // namespace

TEST(TextElement, ColourAndUnderlineFromTheNearestAncestor) {
    const LookCase cases[] = {
        {"x", 0x111111, 0, 0},
        {"<a href=u>x</a>", 0x0000FF, 1, 1},
        {"<a href=u nounderline>x</a>", 0x0000FF, 0, 1},
        {"<a href=u><p color=#ff0000>x</p></a>", 0xFF0000, 1, 1},
        {"<p color=#ff0000><a href=u>x</a></p>", 0x0000FF, 1, 1},
        {"<a href=u><p color=#ff0000><pre color=#00ff00>x</pre></p></a>", 0x00FF00, 1, 1},
        {"<a href=#top>x</a>", 0x0000FF, 1, 1},
        {"<a onclick=go>x</a>", 0x0000FF, 1, 1},
        // An anchor that leads nowhere is plain text.
        {"<a name=top>x</a>", 0x111111, 0, 0},
        {"<p color=#ff0000><a name=top>x</a></p>", 0xFF0000, 0, 0},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.body);
        PageWorld w;
        w.page.defaultTextColor = 0x111111;
        w.page.defaultLinkColor = 0x0000FF;
        w.Load(Page(c.body));
        std::vector<TextLabel*> labels = w.Labels();
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->GetColor(), c.colour);
        EXPECT_EQ(labels[0]->GetUnderline(), c.underline);
        EXPECT_EQ(w.view->GetFocusCount(), c.focusEntries);
        EXPECT_EQ(labels[0]->GetClickListener() != nullptr, c.focusEntries == 1);
    }
}

TEST(TextElement, ColorIndexTakesAnEntryTheCanvasPaletteHas) {
    struct Case {
        int32_t bits;
        int32_t entries;  // 0: no palette
        const char* index;
        uint32_t colour;
    };
    const Case cases[] = {
        {8, 16, "3", 0x030303},   {8, 16, "300", 0x0F0F0F}, {8, 256, "300", 0xFFFFFF},
        {8, 16, "abc", 0x000000}, {32, 0, "3", 0x111111},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.index) + " of " + std::to_string(c.entries));
        PageWorld w(c.bits);
        if (c.entries) {
            ZelPalette* palette = ZelPalette::Create();
            palette->Realloc(c.entries);
            for (int32_t i = 0; i < c.entries; ++i) palette->GetEntries()[i] = uint32_t(i) * 0x010101;
            w.ui.canvas->SetPal(palette);
            palette->Release();
        }
        w.page.defaultTextColor = 0x111111;
        w.Load(Page(std::string("<pre colorindex=") + c.index + ">x</pre>"));
        ASSERT_EQ(w.Labels().size(), 1u);
        EXPECT_EQ(w.Labels()[0]->GetColor(), c.colour);
    }
}

TEST(TextElement, LinkTextIsOneFocusEntryReportingToTheLink) {
    PageWorld w;
    w.Load(Page("<pre>aaaaaaaaaa</pre><a href=next.html>bbbb cccc dddd eeee ffff gggg hh</a>"));
    auto* link = dynamic_cast<LinkElement*>(w.root->GetFirstChild()->GetFirstChild()->GetNext());
    ASSERT_NE(link, nullptr);
    std::vector<TextLabel*> labels = w.Labels();
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(link->GetNode(), labels[1]);
    ASSERT_EQ(w.view->GetFocusCount(), 1);
    EXPECT_EQ(w.view->GetFocusedNode(), labels[1]);
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(labels[i]->GetClickListener(), link);
    EXPECT_EQ(labels[0]->GetClickListener(), nullptr);
    // A pen press on the last label reaches the link, which sends its URL.
    ZelPoint p;
    labels[3]->ClientToScreen(&p);
    w.view->SendMsg(MSG_PEN_DOWN, PackPoint(p.x + 3, p.y + 3), 0);
    w.view->SendMsg(MSG_PEN_UP, PackPoint(p.x + 3, p.y + 3), 0);
    EXPECT_EQ(w.listener.Names(EVT_NAVIGATE_URL), std::vector<std::string>{"http://h/next.html"});
}

TEST(TextElement, AnEmptyBlockIsNoPartOfTheLinksFocusFrame) {
    PageWorld w;
    w.Load(Page("<pre>aaaaaaaaaa</pre><a href=u>bbbb cccc dd</a>"));
    std::vector<TextLabel*> labels = w.Labels();
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[2]->GetSize(), ZelPoint(120, 0));
    LayoutDump::RenderPng(w.view, (testing::TempDir() + "empty_block.png").c_str());
    // The frame (red) goes round the rest of the first row and the last
    // line, not along the empty block under the first run.
    auto red = [&](int32_t x, int32_t y) { return (w.ui.canvas->GetPixel(x, y) & 0xFFFFFF) == 0xFF0000; };
    EXPECT_TRUE(red(90, 16));
    EXPECT_TRUE(red(10, 32));
    EXPECT_FALSE(red(40, 15));
    EXPECT_FALSE(red(40, 16));
}

TEST(TextElement, RefusedLinkTextAddsNoFocusEntry) {
    // Link text that the row refuses (a table outside its cells) shows
    // nothing, and leaves no entry without nodes in the focus list.
    PageWorld w;
    w.Load(Page("<refuse><a href=u>lost</a></refuse><a href=v>kept</a>"));
    Element* refused = w.root->GetFirstChild()->GetFirstChild()->GetFirstChild();
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->GetFirstChild()->GetNode(), nullptr);
    ASSERT_EQ(w.view->GetFocusCount(), 1);
    EXPECT_EQ(w.view->GetFocusedNode(), w.Labels()[0]);
    w.view->SendMsg(MSG_KEY_PRESS, 9, 0);
    w.view->SendMsg(MSG_KEY_DOWN, KEY_SELECT, 0);
    w.view->SendMsg(MSG_KEY_UP, KEY_SELECT, 0);
    EXPECT_EQ(w.listener.Names(EVT_NAVIGATE_URL), std::vector<std::string>{"http://h/v"});
}

namespace {

// Stands for a class of its own registered for "pre": it gets a run's
// markup and hands it to a text element below it.
class MarkupRun : public Element {
public:
    static Element* Create() { return new MarkupRun(); }
    static std::vector<std::string> markups;

    int32_t ParseTag(const Markup& markup) override {
        markups.push_back(ToUtf8(markup.ToString()));
        Element* text = TextElement::Create();
        text->Init(GetPage(), this);
        AddChild(text);
        return text->ParseTag(markup);
    }
};
std::vector<std::string> MarkupRun::markups;

// What a run shows and sends: the layout, each label's look, the focus
// entries, the text elements and the events.
std::string Shown(PageWorld& w) {
    std::string out = w.Layout();
    for (TextLabel* label : w.Labels())
        out += std::to_string(label->GetColor()) + (label->GetClickListener() ? " listens\n" : "\n");
    out += "focus " + std::to_string(w.view->GetFocusCount()) + "\n";
    std::vector<Element*> todo{w.root};
    while (!todo.empty()) {
        Element* e = todo.back();
        todo.pop_back();
        if (dynamic_cast<TextElement*>(e)) {
            out += std::to_string(e->GetKind()) + " <" + std::string(e->GetTagText()) + "> " + ToUtf8(e->GetName()) +
                   ToUtf8(e->GetValue()) + ToUtf8(e->GetText()) + ToUtf8(e->GetTitle()) + ToUtf8(e->GetHref()) +
                   (e->GetNode() ? " node\n" : "\n");
        }
        for (Element* c = e->GetFirstChild(); c; c = c->GetNext()) todo.push_back(c);
    }
    for (const RecordingListener::Event& event : w.listener.events) {
        out += std::to_string(event.code);
        for (const std::string& item : event.items) out += " " + item;
        out += "\n";
    }
    return out;
}

}  // namespace

// The built-in class takes a run's text without its markup; it shows and
// sends what reading "<pre>" + text + "</pre>" would, whatever the text
// holds once decoded.
TEST(TextElement, RunTextShowsAsItsMarkupWould) {
    std::string many;
    for (int i = 0; i < 40; ++i) many += "word" + std::to_string(i) + " ";
    const std::string runs[] = {
        "plain words",
        "a &lt; b &gt; c",
        "&amp;",
        "&amp;lt; decoded twice",
        "cut &lt;/pre&gt; here &lt;/pre&gt;",
        "&lt;pre&gt;x&lt;/pre&gt;y&lt;/",
        "&lt;b&gt;bold&lt;/b&gt;",
        "&amp;#65; &amp;amp;amp;",
        "one\r\ntwo\r\r\nthree\n\rfour",
        "trailing   \r\n \t",
        "&nbsp; &nbsp;",
        "[%=v%] and &#91;%=v%]",
        "caf\xc3\xa9 \xe2\x80\x94 \xe6\xbc\xa2\xe5\xad\x97 \xf0\x9f\x98\x80",
        many,
    };
    for (const std::string& run : runs) {
        for (const std::string& around : {std::string("%"), std::string("<a href=u><p color=#00ff00>%</p></a>")}) {
            std::string body = around;
            body.replace(body.find('%'), 1, run);
            PageWorld direct, markup;
            for (PageWorld* w : {&direct, &markup}) w->listener.variables["v"] = "V";
            markup.registry.UnregisterByName(u"pre");
            RegisterProbe(markup.registry, u"pre", MarkupRun::Create);
            MarkupRun::markups.clear();
            direct.Load(Page(body));
            markup.Load(Page(body));
            EXPECT_EQ(MarkupRun::markups.size(), 1u) << body;
            EXPECT_EQ(Shown(direct), Shown(markup)) << body;
        }
    }
}

// A run or heading that needs no decoding is shown from the page's own
// markup; one that does, from its decoded copy.
TEST(TextElement, PlainRunsAreShownWhereTheyLieInThePage) {
    PageWorld w;
    const std::string page =
        "<html><body>one<b>t&amp;o</b>three<pre>four</pre><h2>f&amp;ve</h2><h1>six</h1></body></html>";
    ASSERT_NE(w.Load(page), nullptr);
    std::vector<TextLabel*> labels = w.Labels();
    ASSERT_EQ(labels.size(), 6u);
    const char* shown[] = {"one", "t&o", "three", "four", "f&ve", "six"};
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i]->GetText(), shown[i]);
        if (i == 1 || i == 4) continue;
        const std::string written = shown[i];
        EXPECT_EQ(labels[i]->GetText().data() - labels[0]->GetText().data(),
                  std::ptrdiff_t(page.find(written) - page.find("one")))
            << written;
    }
}

TEST(TextElement, PageRendersToPng) {
    PageWorld w;
    w.owner.size = ZelPoint(240, 320);
    w.page.defaultLinkColor = 0x0000FF;
    w.Load("<html><body lmargin=4 rmargin=4 bgcolor=#F4F1E8><h1>Heading</h1>A run of plain text that wraps over "
           "more than one line of the page, <a href=x>a link inside it</a> and more text after the link.<h2>Pre"
           "</h2><pre>\n  key  action\n  up   scroll up</pre></body></html>");
    std::string png = testing::TempDir() + "text_element_page.png";
    EXPECT_EQ(LayoutDump::RenderPng(w.view, png.c_str()), 0);
}

// Page text beyond ASCII: runs, headings, decoded references and attribute
// values read as written, and a page text from the host that holds a lone
// surrogate keeps it.
TEST(TextElement, TextBeyondAsciiIsShownAndReadAsWritten) {
    PageWorld w;
    ASSERT_NE(w.Load("<html><body>caf\u00e9 <b>\U0001F600</b>&#233;x<a name=\"n\u00e9\" title=\"\u20ac\">\u4e2d</a>"
                     "<h2>\u00e9&amp;\u00e9</h2><p\u00e9>in</p\u00e9></body></html>"),
              nullptr);
    std::vector<std::string> shown;
    for (TextLabel* label : w.Labels()) shown.emplace_back(label->GetText());
    EXPECT_EQ(shown, (std::vector<std::string>{"caf\u00e9", "\U0001F600", "\u00e9x", "\u4e2d", "\u00e9&\u00e9", "in"}));
    Element* link = w.Find("n\u00e9");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(ToUtf8(link->GetTitle()), "\u20ac");
    EXPECT_EQ(std::string(link->GetTagText()), "a name=\"n\u00e9\" title=\"\u20ac\"");

    PageWorld lone;
    lone.root = PageBuilder::Build(&lone.registry, ZelString(u"<html><body>a\xD800" u"b</body></html>"), lone.page,
                                   &lone.listener);
    ASSERT_NE(lone.root, nullptr);
    lone.view = static_cast<PageView*>(lone.root->GetNode());
    ASSERT_EQ(lone.Labels().size(), 1u);
    EXPECT_EQ(lone.Labels()[0]->GetText(), "a\xED\xA0\x80" "b");
}

// Decoded runs are kept one after the other in shared stores: runs that
// fill several stores, and one too long for a store, each show their own
// text.
TEST(TextElement, DecodedRunsShowTheirOwnTextAcrossStores) {
    std::string page = "<html><body>", expected;
    for (int i = 0; i < 300; ++i) {
        const std::string words = std::to_string(i) + " " + std::string(size_t(400 + i), 'x');
        page += "<p>&amp;" + words + "</p>";
        expected += "&" + words;
    }
    page += "<p>&lt;" + std::string(9000, 'y') + "</p></body></html>";
    expected += "<" + std::string(9000, 'y');
    PageWorld w;
    ASSERT_NE(w.Load(page), nullptr);
    std::string shown;
    for (TextLabel* label : w.Labels()) shown += label->GetText();
    EXPECT_EQ(shown, expected);
}
