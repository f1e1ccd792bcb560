// The scanners the parser is built on: tag names, element ends (pairing of
// nested tags of one name), inner content.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "DocumentFixtures.h"
#include "view/SharedText.h"

namespace {

struct ElementRef {
    Element* e = Element::Create();
    ~ElementRef() { e->Release(); }
};

struct TagNameCase {
    const char* text;
    int32_t whole;
    const char* out;
    int32_t result;
};

TEST(ScannerTest, GetTagName) {
    const TagNameCase cases[] = {
        {"<p align=center>x", 0, "p", 0},
        {"<p align=center>x", 1, "p align=center", 0},
        {"<br/>", 0, "br", 0},
        {"<img src=a.gif/>", 1, "img src=a.gif", 0},
        {"<a\nhref=x>", 0, "a\nhref=x", 0},
        {"a b<p>", 0, "", 0},  // the space before "<" ends the name
        {"x>y<p>", 0, "", 0},  // a ">" before the "<"
        {"<//>", 0, "/", 0},
        {"no tag", 0, "", -1},
        {"<open", 0, "", -1},
    };
    ElementRef ref;
    for (const TagNameCase& c : cases) {
        ZelString out(u"stale");
        EXPECT_EQ(ref.e->GetTagName(MarkupBuffer(Z(c.text)), out, c.whole), c.result) << c.text;
        EXPECT_EQ(ToUtf8(out), c.out) << c.text;
    }
}

// Every length around the widths of the loops, every start, a hit (or two)
// anywhere: the first hit at or after the start, within the length, or -1.
template <class Unit>
void ExpectScanFindsTheFirstOfTwo() {
    for (int32_t length = 0; length <= 40; ++length) {
        for (int32_t hit = -1; hit < length; ++hit) {
            std::basic_string<Unit> text(size_t(length) + 8, Unit('x'));  // units past the length must not count
            if (hit >= 0) text[size_t(hit)] = '<';
            if (hit + 3 < length) text[size_t(hit + 3)] = '>';
            text[size_t(length)] = '<';
            for (int32_t from = -1; from <= length; ++from) {
                int32_t expected = -1;
                for (int32_t i = from < 0 ? 0 : from; i < length && expected < 0; ++i)
                    if (text[size_t(i)] == '<' || text[size_t(i)] == '>') expected = i;
                ASSERT_EQ(Markup::Scan(text.data(), from, length, Unit('<'), Unit('>')), expected)
                    << "length " << length << " hit " << hit << " from " << from;
            }
        }
    }
}

TEST(ScannerTest, ScanFindsTheFirstOfTwoUnitsInEveryRange) {
    ExpectScanFindsTheFirstOfTwo<char>();
    ExpectScanFindsTheFirstOfTwo<char16_t>();
}

TEST(ScannerTest, AViewEqualsATextAsAZelStringWould) {
    MarkupBuffer buffer(ZelString(u"titlex ti\0le", 12));
    Markup all(buffer);
    EXPECT_TRUE(all.Left(5).Equals("title"));  // the view ends before the "x"
    EXPECT_FALSE(all.Left(6).Equals("title"));
    EXPECT_FALSE(all.Left(4).Equals("title"));
    EXPECT_TRUE(all.Mid(7).Equals("ti"));  // a 0 unit ends it
    EXPECT_FALSE(all.Mid(7).Equals("til"));
    EXPECT_TRUE(all.Mid(3, 0).Equals(""));
    EXPECT_FALSE(all.Mid(3, 0).Equals("l"));
}

struct EndCase {
    const char* text;
    const char* name;
    int32_t end;  // -1: the whole text
};

TEST(ScannerTest, FindElementEnd) {
    const EndCase cases[] = {
        {"<p>x</p>rest", "p", 8},
        {"<p>a<p>b</p>", "p", 3},  // the inner start tag takes the only end tag
        {"<td><td>a</td>b</td>", "td", 20},
        {"<table><tr><td><table><tr><td>in</td></tr></table>x</td></tr></table>", "table", -1},
        {"<p class=x><p>a</p><p>b</p></p>tail", "p", 31},
        {"<br/>tail", "br", 5},
        {"<br>tail", "br", 4},
        {"<br>a<br>b</br>", "br", 4},  // the second br takes the end tag
        {"text", "x", 4},
        {"<x", "x", 2},  // no ">": the whole text, never 0
        {"<a<b>x</a<b>y", "a<b", 12},
        {"<a b>x</a b>", "a b", 12},  // a name no tag could have, searched for as written
        {"<p>x</pp></p>", "p", 13},
    };
    ElementRef ref;
    for (const EndCase& c : cases) {
        ZelString text = Z(c.text);
        int32_t expected = c.end < 0 ? text.GetLength() : c.end;
        EXPECT_EQ(ref.e->FindElementEnd(MarkupBuffer(text), Z(c.name)), expected) << c.text;
    }
}

TEST(ScannerTest, FindElementEndInsideAView) {
    // An end tag beyond the view does not count: the element is its start
    // tag alone.
    MarkupBuffer page(Z("<b><p>x</p></b>"));
    Markup inner = Markup(page).Mid(3, 5);  // "<p>x<"
    ElementRef ref;
    EXPECT_EQ(ref.e->FindElementEnd(inner, Z("p")), 3);
    EXPECT_EQ(ref.e->FindElementEnd(Markup(page).Mid(3, 8), Z("p")), 8);
}

struct InnerCase {
    const char* markup;
    const char* inner;
};

TEST(ScannerTest, GetInnerContent) {
    const InnerCase cases[] = {
        {"<p a=1>x</b>y</p>", "x</b>y"},
        {"<p>x", "x"},
        {"abc", "abc"},
        {"<p>", ""},
        // The last "</", near the end of a long content and far from it.
        {"<p>a</b>xxxxxxxxxxxxxxxx", "a"},
        {"<p></yyyyyyyyyyyyyy", ""},
        {"<p></yyyyyyyyyyyyyyy", ""},
        {"<p>z</yyyyyyyyyyyyyyy", "z"},
        {"<p>a</b>c</yyyyyyyyyyyyyy", "a</b>c"},
    };
    ElementRef ref;
    for (const InnerCase& c : cases) {
        MarkupBuffer buffer(Z(c.markup));
        Markup m(buffer);
        ref.e->GetInnerContent(m);
        EXPECT_EQ(ToUtf8(m.ToString()), c.inner) << c.markup;
    }
}

// A buffer over text it does not own: views point into that text, the
// element ends are found as in an owning buffer, and the shared text is a
// copy with the units at the same positions.
TEST(ScannerTest, ABorrowedBufferSharesACopy) {
    const std::string text = "<p>a <b>run</b> and more</p>";
    MarkupBuffer buffer = MarkupBuffer::Borrowing(text.data(), int32_t(text.size()));
    Markup whole(buffer);
    EXPECT_EQ(whole.GetData(), text.data());
    EXPECT_EQ(whole.Mid(5).ElementEnd("b", 1), 10);
    EXPECT_EQ(whole.ElementEnd("p", 1), int32_t(text.size()));
    SharedText& shared = buffer.GetText();
    EXPECT_NE(shared.GetData(), text.data());
    EXPECT_EQ(std::string(shared.GetData(), size_t(shared.GetLength())), text);
    EXPECT_EQ(&buffer.GetText(), &shared);
    EXPECT_EQ(whole.GetData(), text.data());
}

// The pairing by plain search, round by round: one nested start tag and one end tag per round,
// each found by searching.
int32_t LiteralElementEnd(const std::string& t, const std::string& name) {
    size_t lt = t.find('<');
    if (lt == std::string::npos) return int32_t(t.size());
    size_t gt = t.find('>', lt);
    if (gt != std::string::npos && gt > 0 && t[gt - 1] == '/') return int32_t(gt + 1);
    size_t n = name.size();
    size_t s = n + 1, e = n + 1;
    std::string a = "<" + name + ">", b = "<" + name + " ", c = "</" + name + ">";
    size_t close;
    for (;;) {
        size_t open = std::min(t.find(a, s), t.find(b, s));
        close = t.find(c, e);
        if (open == std::string::npos || close == std::string::npos || open >= close) break;
        s = open + n + 1;
        e = close + n + 1;
    }
    if (close == std::string::npos) {
        size_t g = t.find('>', n + 1);
        return g == std::string::npos ? int32_t(t.size()) : int32_t(g + 1);
    }
    return int32_t(close + n + 3);
}

TEST(ScannerTest, FindElementEndAgreesWithThePairingAsWritten) {
    const char* pieces[] = {"<p>", "</p>", "<p ", "<p/>", "x", " ", ">", "<", "</", "<pp>",
                                "</pp>", "<a<p>", "</a<p>", "<>", "</>", "<//p>", "/",
                                "<p title='</p>'>", "<!-- <p> </p> -->", "<<<p>", "<</</p>", "</p </p>",
                                // Names around the longest one keyed by its units, and not ASCII.
                                "<abcdefgh>", "</abcdefgh>", "<abcdefghi ", "</abcdefghi>", "<p\u00e9>",
                                "</p\u00e9>", "<\u00e9p>"};
    const char* names[] = {"p", "pp", "a<p", "", "/p", "abcdefgh", "abcdefghi", "p\u00e9", "<abcdefgh"};
    std::mt19937 random(7);
    ElementRef ref;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (int i = int(random() % 24); i > 0; --i) text += pieces[random() % std::size(pieces)];
        for (const char* name : names) {
            std::string start = std::string("<") + name + ">";
            std::string whole = random() % 4 ? start + text : text;
            ZelString z = Z(whole);
            ASSERT_EQ(ref.e->FindElementEnd(MarkupBuffer(z), Z(name)), LiteralElementEnd(whole, name))
                << ToUtf8(z) << " / " << ToUtf8(Z(name));
        }
    }
}

// Views that end anywhere, also inside a tag: only tags wholly inside the
// view pair, whatever the index over the whole buffer holds.
TEST(ScannerTest, FindElementEndInViewsAgreesWithThePairingAsWritten) {
    const char* pieces[] = {"<p>", "</p>", "<p ", "x", ">", "<", "</", "<pp>", "</pp>", "<p/>"};
    std::mt19937 random(11);
    ElementRef ref;
    for (int round = 0; round < 2000; ++round) {
        std::string text = "<b>";
        for (int i = int(random() % 20); i > 0; --i) text += pieces[random() % std::size(pieces)];
        MarkupBuffer buffer(Z(text));
        int32_t from = int32_t(random() % text.size());
        int32_t n = int32_t(random() % (text.size() - size_t(from) + 1));
        std::string view = text.substr(size_t(from), size_t(n));
        for (const char* name : {"p", "pp"}) {
            ASSERT_EQ(ref.e->FindElementEnd(Markup(buffer).Mid(from, n), Z(name)),
                      LiteralElementEnd(view, name))
                << ToUtf8(Z(text)) << " from " << from << " n " << n;
        }
    }
}

// Every start tag of every name asked on one buffer, in text order and
// again from the start, as the parse asks: the index answers from what the
// earlier look-ups left.
void ExpectEveryEndAsWritten(const std::string& text, const std::vector<std::string>& names) {
    MarkupBuffer buffer(Z(text));
    ElementRef ref;
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::string& name : names) {
            // From the start too, where the name may not be.
            for (size_t at = 0; at != std::string::npos; at = text.find("<" + name, at + 1)) {
                ASSERT_EQ(ref.e->FindElementEnd(Markup(buffer).Mid(int32_t(at)), Z(name)),
                          LiteralElementEnd(text.substr(at), name))
                    << ToUtf8(Z(name)) << " at " << at;
            }
        }
    }
}

TEST(ScannerTest, NamesTheIndexComparesWithTheTextPairAsWritten) {
    // Long names, names not in ASCII and names holding "<" are told apart
    // by their text, among them names that start alike or differ in length
    // alone.
    const char* pieces[] = {"<abcdefghi>", "</abcdefghi>", "<abcdefghij ", "</abcdefghij>", "<abcdefghk>",
                                "</abcdefghk>", "<p\u00e9>", "</p\u00e9>", "<p\u00ea>", "</p\u00ea>",
                                "<a<abcdefghi>", "</a<abcdefghi>", "<p>", "</p>", "x", " ", "<", ">"};
    const std::vector<std::string> names = {"abcdefghi", "abcdefghij", "abcdefghk", "p\u00e9",
                                               "p\u00ea", "a<abcdefghi", "p", "abcdefghijk"};
    std::mt19937 random(5);
    for (int round = 0; round < 200; ++round) {
        std::string text;
        for (int i = int(random() % 60); i > 0; --i) text += pieces[random() % std::size(pieces)];
        ExpectEveryEndAsWritten(text, names);
    }
}

TEST(ScannerTest, NamesBeyondTheIndexsRoomPairAsWritten) {
    // Many distinct names, each asked among all the others' tags, and a
    // name that never occurs.
    std::string text;
    for (int i = 0; i < 2100; ++i) {
        const std::string name = std::to_string(i);
        text.append("<n").append(name.begin(), name.end()).append(">");
        if (i % 7 == 0) text += "<p>x";
        if (i % 11 == 0) text += "</p>";
    }
    text += "<late><p><late>y</late></late>";
    ExpectEveryEndAsWritten(text, {"p", "late", "n2099", "n12", "never"});
}

TEST(ScannerTest, EndsAskedOutOfTextOrderPairAsWritten) {
    // Many unclosed and nested tags on one buffer, asked in text order with a
    // step back now and then, and then in no order: an ask before the tags
    // the earlier ones let go of reads them again.
    const char* pieces[] = {"<p>", "</p>", "<p ", "x", "<b>", "</b>", "<br>", "<", "</", "<pre>"};
    std::mt19937 random(3);
    std::string text;
    for (int i = 0; i < 1500; ++i) text += pieces[random() % std::size(pieces)];
    MarkupBuffer buffer(Z(text));
    std::vector<size_t> order;
    for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        order.push_back(at);
        if (order.size() % 37 == 0) order.push_back(order[order.size() - 30]);
    }
    ElementRef ref;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) std::shuffle(order.begin(), order.end(), random);
        for (size_t at : order) {
            for (const char* name : {"p", "b", "br"}) {
                ASSERT_EQ(ref.e->FindElementEnd(Markup(buffer).Mid(int32_t(at)), Z(name)),
                          LiteralElementEnd(text.substr(at), name))
                    << ToUtf8(Z(name)) << " at " << at << " pass " << pass;
            }
        }
    }
}

TEST(ScannerTest, EndTagsInsideAttributesAndCommentsCountAsWritten) {
    // The pairing reads tags, not attributes or comments: an end tag written
    // inside either still ends the element, and a tag never closed is its
    // start tag alone.
    const EndCase cases[] = {
        {"<p title='</p>'>x</p>", "p", 14},
        {"<p><!-- </p> -->x</p>", "p", 12},
        {"<p><!-- <p> -->x</p>y</p>", "p", 25},
        {"<p><p><p>never closed", "p", 3},
        {"<p><p>x</p></p></p>", "p", 15},
        {"<<p>x</p>", "<p", 4},  // the "<p" tag has no end tag
    };
    ElementRef ref;
    for (const EndCase& c : cases)
        EXPECT_EQ(ref.e->FindElementEnd(MarkupBuffer(Z(c.text)), Z(c.name)), c.end) << c.text;
}

}  // namespace
