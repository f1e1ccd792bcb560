// Content parsing: the children that markup gives, and the tags the parser
// handles itself.
#include <gtest/gtest.h>

#include "DocumentFixtures.h"
#include "core/host/EventCodes.h"

namespace {

// The expected children as text: runs in quotes, elements by tag name, and an element's own
// children in brackets after it.
struct ParseCase {
    const char* markup;
    const char* children;
};

TEST(ParserTest, ChildrenOfContent) {
    // Only the pair CR LF becomes a space, while a lone CR or LF stays: "a\r\r\nb" gives "a\r b".
    // White space at the ends is trimmed after that, and a run of nothing else makes no child. Tag
    // names are case sensitive, so P has no creator and leaves just its text. An end tag closes
    // the nearest open p, and an unclosed p stays empty with its text beside it.
    const ParseCase cases[] = {
        {"  hello   world  ", "\"hello   world\""},
        {"a\r\nb", "\"a b\""},
        {"a\r\r\nb\n\rc\r\n\r\nd\r\n\r\n", "\"a\r b\n\rc  d\""},
        {"a\nb", "\"a\nb\""},
        {"one<br>two", "\"one\", br, \"two\""},
        {"<p>a<p>b</p>", "p, \"a\", p[\"b\"]"},
        {"<P>x</P>", "\"x\""},
        {"<blink><p>x</p></blink>", "p[\"x\"]"},  // no creator: the content takes its place
        {"<td><td>a</td>b</td>", "td[td[\"a\"], \"b\"]"},
        {"<b>x</b> <b>y</b>", "b[\"x\"], b[\"y\"]"},
        {"<br/>x", "br, \"x\""},
        {"</p>x", "\"x\""},
        {"<!-- c -->t", "\"t\""},
        {"<!-- a > b -->t", "\"b -->t\""},
        {"a &amp;lt; b", "\"a < b\""},  // decoded by the parser and by the text element
        {"&amp;amp;", "\"&\""},
        {"a < b then c > d", "\"a\", \"d\""},
        {"text <no close", "\"text\""},
        {"<p>x<p>", "p, \"x\", p"},
        {"<a href=x>go</a>", "a[\"go\"]"},
        {"<table><tr><td>1</td><td>2</td></tr></table>", "table[tr[td[\"1\"], td[\"2\"]]]"},
        {"", ""},
        {"<", ""},
        {">", "\">\""},
        {"&", "\"&\""},
        {" \r\n\t ", ""},
    };
    for (const ParseCase& c : cases) {
        // A new fixture for each case, so children and page state do not carry over.
        PageFixture f;
        EXPECT_EQ(f.Parse(c.markup), c.children) << c.markup;
    }
}

TEST(ParserTest, TextRunsGetTheirMarkupAndPageVariables) {
    PageFixture f;
    f.listener.variables["v"] = "V";
    EXPECT_EQ(f.Parse("x [%=v%]"), "\"x V\"");
    auto* pre = static_cast<PreProbe*>(f.root->GetFirstChild());
    // The text element receives its run wrapped in pre tags with the variable still unexpanded;
    // the V in the result above comes from a later step.
    EXPECT_EQ(pre->markup, "<pre>x [%=v%]</pre>");
    EXPECT_EQ(pre->GetParent(), f.root);
    EXPECT_EQ(pre->GetPage(), &f.page);
}

// Parsing resumes behind the end tag of mark, so neither "gone" nor the p turns up as a child of
// mark or of the root.
TEST(ParserTest, MarkKeepsTheCommonAttributesAndDropsItsContent) {
    PageFixture f;
    EXPECT_EQ(f.Parse("<mark name=m value=v title=t>gone<p>x</p></mark>after"), "mark#m, \"after\"");
    Element* mark = f.root->GetFirstChild();
    EXPECT_EQ(mark->GetKind(), KIND_PLAIN);
    EXPECT_EQ(ToUtf8(mark->GetValue()), "v");
    EXPECT_EQ(ToUtf8(mark->GetTitle()), "t");
    EXPECT_EQ(mark->GetFirstChild(), nullptr);
}

TEST(ParserTest, TitleSetsThePageTitle) {
    PageFixture f;
    f.listener.variables["v"] = "V";
    // The tag sets the title and adds no child, so only the x remains.
    EXPECT_EQ(f.Parse("<title>[%=v%] &amp; co</title>x"), "\"x\"");
    EXPECT_EQ(ToUtf8(f.page.title), "V & co");  // expanded, then decoded
}

// Line breaks and tabs between params are skipped, but a space or a comment ends the list, so b is
// missing in the fourth case. Duplicate names are both kept, in order, and an unclosed param still
// counts.
TEST(ParserTest, ParamsAppendPageVariables) {
    struct Case {
        const char* markup;
        const char* pairs;
    } cases[] = {
        {"<params><param name=a value=1></param><param name=b value=2></param>\r\n"
         "<param name=c value=dir/x.html></param></params>",
         "a=1 b=2 c=http://h/d/x.html "},
        {"<params>\n\t<param name=a value=&lt;1></param></params>", "a=<1 "},
        {"<params> <param name=a value=1></param></params>", ""},  // a space ends the list
        {"<params><param name=a value=1></param><!-- c --><param name=b value=2></param></params>", "a=1 "},
        {"<params><param name=a value=1><param name=a value=2></params>", "a=1 a=2 "},
    };
    for (const Case& c : cases) {
        PageFixture f;
        f.page.baseUrl = u"http://h/d/";
        EXPECT_EQ(f.Parse(c.markup), "") << c.markup;
        std::string pairs;
        for (int32_t i = 0; i < f.page.variables.GetCount(); ++i)
            pairs += ToUtf8(f.page.variables.GetAt(i).name) + "=" + ToUtf8(f.page.variables.GetAt(i).value) + " ";
        EXPECT_EQ(pairs, c.pairs) << c.markup;
    }
}

// Without an answer the tag's own content is parsed, with variables expanded; with one, that
// content is dropped. The answer joins the remaining text before parsing, so "a" followed by "b"
// is one run and a p opened in the answer can be closed behind the tag.
TEST(ParserTest, DynaAsksTheHostAndParsesTheAnswerInItsPlace) {
    struct Case {
        const char* answer;  // null: no answer
        const char* markup;
        const char* children;
    } cases[] = {
        {nullptr, "<dyna key=k>[%=v%]<p>x</p></dyna>", "\"V\", p[\"x\"]"},
        {"<br>", "<dyna key=k>[%=v%]<p>x</p></dyna>", "br"},
        // The answer is read together with what follows it.
        {"<p>x ", "<dyna key=k></dyna>tail</p>end", "p[\"x tail\"], \"end\""},
        {"a", "<dyna key=k></dyna>b", "\"ab\""},
    };
    for (const Case& c : cases) {
        PageFixture f;
        f.listener.variables["v"] = "V";
        if (c.answer) f.listener.dynas["k"] = c.answer;
        EXPECT_EQ(f.Parse(c.markup), c.children) << c.markup;
        // The host saw the expanded content and the key.
        const RecordingListener::Event& last = f.listener.events.back();
        EXPECT_EQ(last.code, EVT_GET_VARIABLE);
        ASSERT_EQ(last.items.size(), 2u);
        EXPECT_EQ(last.items[1], "k");
    }
}

// The host removes the entries it was handed, so the parser may not count on reading an answer
// back. The tag then yields nothing, not even its own x.
TEST(ParserTest, DynaSurvivesAHostThatEmptiesTheList) {
    PageFixture f;
    f.listener.emptyLists = true;
    EXPECT_EQ(f.Parse("<dyna key=k>x</dyna>y"), "\"y\"");
}

// Since an answer is parsed in place of the tag, one that contains the same tag asks the same
// question again; parsing has to stop and go on with the x.
TEST(ParserTest, DynaAnsweredWithItselfEnds) {
    PageFixture f;
    f.listener.dynas["k"] = "<dyna key=k></dyna>";
    EXPECT_EQ(f.Parse("<dyna key=k></dyna>x"), "\"x\"");
}

// Both ids must be given and match a registered class, else the content takes the tag's place.
// highid=2 with lowid=1 finds the leaf, which leaves its content unparsed.
TEST(ParserTest, ObjectCreatesByIdOrParsesItsContent) {
    struct Case {
        const char* markup;
        const char* children;
    } cases[] = {
        {"<object highid=0 lowid=0>c</object>", "object[\"c\"]"},
        {"<object highid=0>c</object>", "\"c\""},
        {"<object lowid=0>c</object>", "\"c\""},
        {"<object highid=9 lowid=9>c</object>", "\"c\""},
        {"<object highid=2 lowid=1>c</object>", "object"},
    };
    for (const Case& c : cases) {
        PageFixture f;
        f.Register("leaf", LeafProbe::Create, ObjectId(1, 2));  // kind from lowid, id from highid
        EXPECT_EQ(f.Parse(c.markup), c.children) << c.markup;
    }
    PageFixture f;
    f.Parse("<object highid=0 lowid=0>c</object>");
    // (0, 0) is the id of every probe: the first name in order makes it.
    EXPECT_EQ(f.root->GetFirstChild()->GetFirstChild()->GetKind(), KIND_PRE);
}

TEST(ParserTest, ElementContentIsParsedOnceWhateverParseTagReturns) {
    PageFixture f(std::vector<std::string>{});
    f.Register("leaf", LeafProbe::Create);
    // The leaf does not parse its content, and the parser must not do it afterwards either: x
    // would then show up next to the leaf.
    EXPECT_EQ(f.Parse("<leaf><b>x</b></leaf>y"), "leaf, \"y\"");
}

// Title still works because the parser handles it without creating an element. Text needs a
// creator as well, so even the y is lost.
TEST(ParserTest, WithoutARegistryNothingIsCreated) {
    PageFixture f;
    f.engine.registry = nullptr;
    EXPECT_EQ(f.Parse("<title>t</title><p>x</p>y"), "");
    EXPECT_EQ(ToUtf8(f.page.title), "t");
}

TEST(ParserTest, TheRegistryIsAskedOncePerContent) {
    PageFixture f;
    f.Parse("a<b>b</b>c");
    // The runs a and c and the element b share the first lookup; the text inside b needs the
    // second.
    EXPECT_EQ(f.engine.queries, 2);  // the root's content and the b's
}

}  // namespace
