// Deep, huge and malformed markup: parsed without a crash, with the tree the
// rules give. bench/MalformedMarkupBench.cpp measures how the time grows.
#include <gtest/gtest.h>

#include <string>

#include "DocumentFixtures.h"
#include "document/MarkupParser.h"
#include "support/TestSupport.h"

namespace {

// A childless element has depth 1, so a root holding one empty paragraph gives 2. The recursion
// goes one call deeper per tree level, so it relies on the parser bounding the nesting.
int Depth(Element* e) {
    int deepest = 0;
    for (Element* c = e->GetFirstChild(); c; c = c->GetNext()) deepest = std::max(deepest, Depth(c));
    return deepest + 1;
}

int Children(Element* e) {
    int n = 0;
    for (Element* c = e->GetFirstChild(); c; c = c->GetNext()) ++n;
    return n;
}

TEST(RobustnessTest, NestingBeyondTheLimitIsNotParsed) {
    const int n = 100000;
    PageFixture f;
    // Depth counts the root itself as one level, hence the expected limit plus one.
    f.Parse(Repeat("<p>", n) + "x" + Repeat("</p>", n));
    // The root's content is level 1; the content of deeper levels is dropped.
    EXPECT_EQ(Depth(f.root), MarkupParser::kMaxNesting + 1);
}

// The nesting limit does not bite here: "x" sits 100000 tags deep, yet it lands directly in the
// root, because a tag without a creator adds no level. The two texts stay separate children.
TEST(RobustnessTest, DeeplyNestedTagsWithoutCreatorsVanish) {
    const int n = 100000;
    PageFixture f;
    EXPECT_EQ(f.Parse(Repeat("<q>", n) + "x" + Repeat("</q>", n) + "y"), "\"x\", \"y\"");
}

TEST(RobustnessTest, ManyUnclosedTags) {
    PageFixture f;
    // An unclosed tag is its start tag alone, so the breaks become siblings rather than a chain
    // 100000 deep.
    f.Parse(Repeat("<br>", 100000));
    EXPECT_EQ(Children(f.root), 100000);

    PageFixture unknown;
    EXPECT_EQ(unknown.Parse(Repeat("<x>", 1000000) + "end"), "\"end\"");
}

// No start tag has a matching end tag, and "z" was never opened. Looking through all the end tags
// again for each name would take 50000 times 50000 steps.
TEST(RobustnessTest, ManyDifferentUnclosedNamesBeforeManyEndTags) {
    std::string page;
    for (int i = 0; i < 50000; ++i) page += "<t" + std::to_string(i) + ">";
    page += Repeat("</z>", 50000) + "end";
    PageFixture f;
    EXPECT_EQ(f.Parse(page), "\"end\"");
}

TEST(RobustnessTest, MalformedMarkup) {
    struct Case {
        const char* markup;
        const char* children;
    } cases[] = {
        {"<a href=\"x>y", "a, \"y\""},  // the quote does not hide the ">"
        {"<a href=\"x>y</a>z", "a[\"y\"], \"z\""},
        {"<!-- never closed", ""},
        {"x<!-- never > closed", "\"x\", \"closed\""},
        {"&#", ""},
        {"&#65", "\"65\""},
        {"<p", ""},
        {"<>x", "\"x\""},
        {"</>x", "\"x\""},
        {"<<<<>x", "\"x\""},
        {"<p/><p />", "p, p"},
        {"\xef\xbf\xbf<p>\xf0\x9f\x98\x80</p>", "\"\uffff\", p[\"\U0001F600\"]"},
    };
    for (const Case& c : cases) {
        PageFixture f;
        EXPECT_EQ(f.Parse(c.markup), c.children) << c.markup;
    }
}

TEST(RobustnessTest, ZeroUnitsAreCharactersLikeAnyOther) {
    PageFixture f;
    // The zero is appended by itself because a string built from a literal would stop at it. The
    // expected text passes its length, 13, for the same reason: five units for the quoted text,
    // two for the separator and six for the paragraph.
    std::string page = "a";
    page += '\0';
    page += "b<p>c</p>";
    EXPECT_EQ(f.Parse(page), std::string("\"a\0b\", p[\"c\"]", 13));
}

}  // namespace
