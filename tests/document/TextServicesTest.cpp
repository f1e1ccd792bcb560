// Attributes, character references, variables, percent-encoding, colours,
// URL resolution and the string helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "DocumentFixtures.h"
#include "core/host/EventCodes.h"
#include "document/StringHelpers.h"
#include "document/UrlTools.h"
#include "document/tags/LinkElement.h"
#include "zelcore/ZelTextUtil.h"

namespace {

// Runs the decoder on an element that was never given a page, so these cases depend on no page,
// base or listener. The string is a local changed in place, which is why the element can be
// released before the result is converted.
std::string Decoded(const std::string& in) {
    Element* e = Element::Create();
    ZelString s = Z(in);
    e->DecodeEntities(s);
    e->Release();
    return ToUtf8(s);
}

// The result tells presence apart from content: 0 with an empty value for a bare "checked" or
// "href=", -1 when the name is not there. The name is looked for as plain text after a space, so
// in the title="x href=bad" case the match lies inside the quoted title; that value is unquoted
// and runs to the next space, which makes it bad" with the quote mark.
TEST(TextServicesTest, GetAttribute) {
    struct Case {
        const char* tag;
        const char16_t* name;
        int32_t result;
        const char* value;
    } cases[] = {
        {"input type=checkbox checked", u"checked", 0, ""},
        {"input type=checkbox", u"checked", -1, ""},
        {"a href='say \"hi\"'", u"href", 0, "say \"hi\""},
        {"a href=\"open>rest", u"href", 0, "open"},
        {"a href=\"open", u"href", 0, "open"},
        {"a href=one two", u"href", 0, "one"},
        {"a href=one>two", u"href", 0, "one"},
        {"a href=", u"href", 0, ""},
        {"a names=x", u"name", 0, ""},  // a longer name still matches " name"
        {"a\nhref=x", u"href", -1, ""},
        {"a href = x", u"href", 0, ""},  // present, bare: no "=" right after the name
        {"a title=\"x href=bad\" href=good", u"href", 0, "bad\""},
        {"a href=&lt;x&gt;", u"href", 0, "<x>"},
        {"a href=\"&#91;%=v%]\"", u"href", 0, "V"},  // decoded, then expanded
    };
    // Only the last case needs the variable: "&#91;" is decoded to "[", which completes "[%=v%]",
    // and the expansion that follows turns it into "V". The other order would leave the marker in
    // the value.
    PageFixture f;
    f.listener.variables["v"] = "V";
    for (const Case& c : cases) {
        // The output starts filled, so a look-up that returned -1 without clearing it would be
        // caught by the expected empty value.
        ZelString out(u"stale");
        EXPECT_EQ(f.root->GetAttribute(Z(c.tag), c.name, out), c.result) << c.tag;
        EXPECT_EQ(ToUtf8(out), c.value) << c.tag;
    }
}

// The base has to be in place before parsing, since the href is resolved against the base of that
// moment. The "/" that closes the tag belongs neither to the tag text nor to the last value:
// "text=tx/" reads "tx".
TEST(TextServicesTest, ParseTagReadsTheCommonAttributes) {
    PageFixture f;
    f.page.baseUrl = u"http://h/d/";
    f.Parse("<a name=n value='v w' title=\"t\" href=x.html text=tx/>");
    Element* a = f.root->GetFirstChild();
    EXPECT_EQ(std::string(a->GetTagText()), "a name=n value='v w' title=\"t\" href=x.html text=tx");
    EXPECT_EQ(ToUtf8(a->GetName()), "n");
    EXPECT_EQ(ToUtf8(a->GetValue()), "v w");
    EXPECT_EQ(ToUtf8(a->GetTitle()), "t");
    EXPECT_EQ(ToUtf8(a->GetHref()), "http://h/d/x.html");
    EXPECT_EQ(ToUtf8(a->GetText()), "tx");
    ZelString v;
    EXPECT_EQ(a->GetOwnAttribute(u"value", v), 0);
    EXPECT_EQ(ToUtf8(v), "v w");
}

// The start tag is kept apart from the common attributes until one is set;
// it must read the same before and after, whatever came first.
TEST(TextServicesTest, TheStartTagOutlastsTheAttributesRecord) {
    PageFixture f;
    const char* tags[] = {"td", "td width=5", "p", "td width=5"};
    // Both elements parse the same tags, but only this one ever gets a title by code. The other is
    // the yardstick for how the tag reads when no attribute was set.
    Element* e = Element::Create();
    e->Init(&f.page, f.root);
    Element* other = Element::Create();
    other->Init(&f.page, f.root);
    for (const char* tag : tags) {
        SCOPED_TRACE(tag);
        // From the second round on, this element still carries the title of the round before, so
        // the parse also covers replacing a tag in an element that already has attributes. "td
        // width=5" comes twice, once after a bare "td" and once after "p".
        e->ParseTag(MarkupBuffer(Z(std::string("<") + tag + ">")));
        other->ParseTag(MarkupBuffer(Z(std::string("<") + tag + ">")));
        EXPECT_EQ(std::string(e->GetTagText()), tag);
        e->SetTitle(u"t");
        EXPECT_EQ(std::string(e->GetTagText()), tag);
        EXPECT_EQ(std::string(other->GetTagText()), tag);
        ZelString width;
        // Compares the result codes alone: both must find the width in "td width=5", and both must
        // miss it in "td" and "p".
        EXPECT_EQ(e->GetOwnAttribute(u"width", width), other->GetOwnAttribute(u"width", width));
    }
    // The title set by code does not survive a new parse: this tag has none, so the title reads
    // empty.
    e->ParseTag(MarkupBuffer(Z("<td>")));
    EXPECT_EQ(ToUtf8(e->GetTitle()), "");
    e->Release();
    other->Release();
}

// An element keeps only the fields it was given, and each new one moves
// the others. In every order of setting, each field reads what it was set
// to, one set from another of the element's own fields takes its value, and
// the start tag and the handler stay.
TEST(TextServicesTest, FieldsReadWhatTheyWereSetToInEveryOrder) {
    using Getter = const ZelString& (Element::*)() const;
    using Setter = void (Element::*)(const ZelString&);
    // Pairs each getter with its setter and a distinct value, so that a field which reads its
    // neighbour's string shows up as a wrong letter.
    struct Field {
        Getter get;
        Setter set;
        const char* value;
    };
    const Field fields[] = {{&Element::GetName, &Element::SetName, "n"},
                            {&Element::GetValue, &Element::SetValue, "v"},
                            {&Element::GetText, &Element::SetText, "x"},
                            {&Element::GetTitle, &Element::SetTitle, "t"},
                            {&Element::GetHref, &Element::SetHref, "h"}};
    // Must start in ascending order: next_permutation returns false once it wraps round to the
    // sorted order, so only from there does the loop visit all 120 orders.
    int order[] = {0, 1, 2, 3, 4};
    RecordingListener listener;
    do {
        for (const char* tag : {"td", "td width=5"}) {
            SCOPED_TRACE(std::string(tag) + " " + std::to_string(order[0]) + std::to_string(order[1]) +
                         std::to_string(order[2]) + std::to_string(order[3]) + std::to_string(order[4]));
            // A fresh element for each order and tag, because the test is about fields being added
            // one at a time to an element that has none of them yet.
            Element* e = Element::Create();
            e->ParseTag(MarkupBuffer(Z(std::string("<") + tag + ">")));
            for (int k = 0; k < 5; ++k) {
                const Field& field = fields[order[k]];
                // The handler goes in after two fields and before the other three, so it has to
                // survive later fields being added as well as find its place among earlier ones.
                if (k == 2) e->SetHandler(&listener);
                // The last one from the one before it: its string moves
                // as the new field is added.
                if (k == 4) (e->*field.set)((e->*fields[order[3]].get)());
                else (e->*field.set)(Z(field.value));
            }
            // The field set last was given the value of the one before it. With the order 0 1 2 3
            // 4 the href was set from the title and must read "t", not "h"; hence index 3 for k ==
            // 4.
            for (int k = 0; k < 5; ++k)
                EXPECT_EQ(ToUtf8((e->*fields[order[k]].get)()), fields[order[k == 4 ? 3 : k]].value);
            EXPECT_EQ(std::string(e->GetTagText()), tag);
            // The listener is shared by all orders and tags, so it is emptied first; the one event
            // counted below can then only come from this element's handler.
            listener.events.clear();
            e->SendEvent(EVT_COMMAND, nullptr);
            EXPECT_EQ(listener.events.size(), 1u);
            e->Release();
        }
    } while (std::next_permutation(std::begin(order), std::end(order)));
}

// The start tag is read for the common attributes in one pass; what it
// finds must be what reading each attribute on its own finds. One element
// takes every tag in turn, so a value left over from the tag before shows.
TEST(TextServicesTest, ParseTagFindsWhatGetAttributeFinds) {
    const char* tags[] = {
        "a name=n value='v w' title=\"t\" href=x.html text=tx",
        "a",
        "a title=\"x href=bad\" href=good name='y value=z'",
        "a names=x namex=y name=first name=second",
        "a hrefs=1 href=2 texts=3",
        "a  name=double  value=spaces",
        "a name value=bare title",
        "a href=",
        "a text=",
        "a\nname=afterlinefeed href=#frag",
        "a value=&lt;%=v%&gt; text=\"&#91;%=v%]\" title=",
        "a href=dir/p.html name='open",
        "a name=\"quoted value=inside\" value=outside",
    };
    // Base and variable are set before any tag is read, and both ways of reading see the same
    // ones, so a difference can only come from the reading itself.
    PageFixture f;
    f.page.baseUrl = u"http://h/d/";
    f.listener.variables["v"] = "V";
    Element* e = Element::Create();
    e->Init(&f.page, f.root);
    for (const char* tag : tags) {
        SCOPED_TRACE(tag);
        e->ParseTag(MarkupBuffer(Z(std::string("<") + tag + ">")));
        // Reads from the tag text passed in, not from the root's own start tag. The result code is
        // dropped on purpose: a missing attribute and an empty one both give "", which is also
        // what the element's getters show.
        auto read = [&](const char16_t* name) {
            ZelString out;
            f.root->GetAttribute(Z(tag), name, out);
            return ToUtf8(out);
        };
        EXPECT_EQ(std::string(e->GetTagText()), tag);
        EXPECT_EQ(ToUtf8(e->GetName()), read(u"name"));
        EXPECT_EQ(ToUtf8(e->GetValue()), read(u"value"));
        EXPECT_EQ(ToUtf8(e->GetTitle()), read(u"title"));
        EXPECT_EQ(ToUtf8(e->GetText()), read(u"text"));
        // GetAttribute gives the href as written, decoded and expanded but not resolved, while the
        // element's getter gives the resolved one. The expected value therefore takes the extra
        // step through UrlTools.
        ZelString href = Z(read(u"href"));
        UrlTools::Resolve(href, f.page.baseUrl);
        EXPECT_EQ(ToUtf8(e->GetHref()), ToUtf8(href));
    }
    e->Release();
}

// An href is what its tag and the page's base at the time of reading give,
// whenever it is asked and whatever the base and the variables have become
// since; a link whose href begins with "#" is local. HasHref tells without
// asking.
TEST(TextServicesTest, AnHrefIsResolvedAgainstTheBaseItWasReadWith) {
    const char* hrefs[] = {"x.html", "/top",  "#frag",  "&#35;frag", "./a",        "../b",   ".",      "./",
                           "dir/p",  "dir/",  "d.html", "file\\f",   "file\\#f",   "f.html", "./#f",   "&amp;q=1",
                           "",       "?q",    "http://o/p", "[%=v%]", "&#91;%=v%]"};
    const char* bases[] = {"http://h/d/", "", "#b/", "a/", "http://h"};
    PageFixture f;
    f.listener.variables["v"] = "V";
    // What each link must still answer after the page has changed. The link pointer is borrowed:
    // the link hangs in the fixture's tree, which has to outlive this list.
    struct Read {
        Element* link;
        const char* base;
        std::string href;
        bool local;
    };
    std::vector<Read> read;
    for (const char* base : bases) {
        // Set before the links of this round are parsed, so each group of links is read with a
        // base of its own. With 21 hrefs and 5 bases the list ends up with 105 links.
        f.page.baseUrl = Z(base);
        for (const char* href : hrefs) {
            const std::string tag = std::string("a href=\"") + href + "\"";
            Element* link = LinkElement::Create();
            link->Init(&f.page, f.root);
            f.root->AddChild(link);
            link->ParseTag(MarkupBuffer(Z("<" + tag + ">x</a>")));
            ZelString expected;
            // The expected href is worked out at once, while the base and the variable are still
            // those the link was read with. Moved after the changes below, it would follow the new
            // values and prove nothing.
            f.root->GetAttribute(Z(tag), u"href", expected);
            UrlTools::Resolve(expected, f.page.baseUrl);
            // Whether a link is local is judged on the decoded and resolved href, not on the text
            // in the tag: "&#35;frag" becomes "#frag" and counts. The link then reports its target
            // without the "#", so "frag" is what is stored here.
            const bool local = !expected.IsEmpty() && *expected.GetBuffer() == u'#';
            read.push_back({link, base, ToUtf8(local ? expected.Mid(1, ZelString::kRest) : expected), local});
        }
    }
    f.page.baseUrl = u"http://elsewhere/";
    f.listener.variables["v"] = "W";
    for (const Read& r : read) {
        SCOPED_TRACE(std::string(r.link->GetTagText()) + " on " + r.base);
        EXPECT_EQ(r.link->HasHref(), !r.href.empty());
        EXPECT_EQ(ToUtf8(r.link->GetHref()), r.href);
        EXPECT_EQ(ToUtf8(r.link->GetHref()), r.href);  // asked again
        EXPECT_EQ(r.link->GetKind(), r.local ? KIND_LINK_LOCAL : KIND_LINK);
    }

    // Set by code, an href takes the place of the tag's, even its own.
    Element* link = read[0].link;
    link->SetHref(link->GetHref());
    EXPECT_EQ(ToUtf8(link->GetHref()), "http://h/d/x.html");
    // An href set by code is taken as it is: "code" is not resolved against the page's base.
    link->SetHref(u"code");
    EXPECT_EQ(ToUtf8(link->GetHref()), "code");
    // Read again, the tag's is the one; a tag without one has none.
    link->ParseTag(MarkupBuffer(Z("<a href=y>")));
    EXPECT_EQ(ToUtf8(link->GetHref()), "http://elsewhere/y");
    link->ParseTag(MarkupBuffer(Z("<a name=n>")));
    EXPECT_FALSE(link->HasHref());
    EXPECT_EQ(ToUtf8(link->GetHref()), "");

    // A link taken to another page keeps the base it was read with.
    Element* moved = read[1].link;
    // The extra reference is taken before the link leaves its tree, so that the link stays alive
    // while it belongs to no parent.
    moved->AddRef();
    moved->Unlink();
    PageFixture other;
    other.page.baseUrl = u"http://other/";
    other.root->AddChild(moved);
    EXPECT_EQ(ToUtf8(moved->GetHref()), "http://h/top");
    moved->Unlink();
    moved->DestroyChildren();
    moved->Release();
    moved->Release();
}

// The order of the decoding stages shows in the results. "&lt;" is handled before "&amp;", so
// "&amp;lt;" stops at "&lt;"; "&quot;", the other names and the numbers come after it, so
// "&amp;quot;" and "&amp;deg;" are decoded fully. A number is cut to 16 bits: 65601 is 65536 + 65
// and gives "A", while 65536 leaves 0 and gives U+FFFD. The ";" may be far off: in "&#65 words;
// tail" everything up to it is dropped.
TEST(TextServicesTest, DecodeEntities) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"&lt;b&gt;", "<b>"},
        {"&#65;&#x41;&#X41;", "AAA"},
        {"&#65 and", "65 and"},  // no ";" later: only the "&#" goes
        {"&#65 words; tail", "A tail"},
        {"&#65601;", "A"},  // the low 16 bits
        {"&amp;lt;", "&lt;"},
        {"&amp;amp;", "&"},
        {"&amp;amp;amp;x", "&x"},
        {"&amp;deg;", "\u00b0"},
        {"&amp;quot;", "\""},
        {"&amp;#65;", "A"},
        {"&#38;#65;", "A"},  // the "&" made forms a new reference
        {"&&#35;65;", "A"},
        {"&LT;", "&LT;"},
        {"&yen;&nbsp;&acute;&trade;", "\uffe5 '\u2122"},
        {"&unknown;", "&unknown;"},
        {"&#0;|&#;|&#abc;|&#x;|&#65536;", "\ufffd|\ufffd|\ufffd|\ufffd|\ufffd"},  // never a 0 unit
        {"&deg", "&deg"},
        {"no references", "no references"},
        {"&", "&"},
        {"&#", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Decoded(c.in), c.out) << c.in;
}

// Decoding the slow way: each stage replaces the first occurrence again and
// again from the start of the text.
std::u16string LiteralReplaceAll(std::u16string t, const std::u16string& s, const std::u16string& r) {
    // Searching from 0 after every replacement lets a replacement take part in the next match:
    // "&amp;amp;" becomes "&amp;" and then "&". The replacement must not contain the search text,
    // or the loop would not end.
    for (size_t p = t.find(s); p != std::u16string::npos; p = t.find(s)) t.replace(p, s.size(), r);
    return t;
}

// The yardstick for DecodeEntities: three stages, each run over the whole text before the next
// begins. First the direct replacements, then names turned into numeric references, then the
// numeric references themselves.
std::u16string LiteralDecode(std::u16string t) {
    // The order of this list matters. "&lt;" and "&gt;" stand before "&amp;", so one formed by
    // decoding "&amp;" stays as text, while "&acute;", "&quot;" and "&nbsp;" stand after it and
    // are still replaced.
    const std::pair<const char16_t*, const char16_t*> direct[] = {
        {u"&lt;", u"<"}, {u"&gt;", u">"}, {u"&amp;", u"&"}, {u"&acute;", u"'"}, {u"&quot;", u"\""}, {u"&nbsp;", u" "}};
    for (auto& d : direct) t = LiteralReplaceAll(t, d.first, d.second);
    const std::pair<const char16_t*, int> named[] = {
        {u"deg", 176},    {u"lsquo", 8216}, {u"rsquo", 8217},  {u"ldquo", 8220}, {u"rdquo", 8221},  {u"permil", 8240},
        {u"larr", 8592},  {u"uarr", 8593},  {u"rarr", 8594},   {u"darr", 8595},  {u"Oslash", 216},  {u"harr", 8596},
        {u"radic", 8730}, {u"prop", 8733},  {u"infin", 8734},  {u"ang", 8736},   {u"and", 8743},    {u"or", 8744},
        {u"cap", 8745},   {u"cup", 8746},   {u"int", 8747},    {u"there4", 8756}, {u"asymp", 8776}, {u"yen", 65509},
        {u"ne", 8800},    {u"equiv", 8801}, {u"le", 8804},     {u"ge", 8805},    {u"oplus", 8853},  {u"lambda", 955},
        {u"mu", 956},     {u"nu", 957},     {u"xi", 958},      {u"prod", 8719},  {u"sum", 8721},    {u"plusmn", 177},
        {u"times", 215},  {u"divide", 247}, {u"copy", 169},    {u"reg", 174},    {u"trade", 8482}};
    // A name is not decoded here but rewritten as a number: "&deg;" becomes "&#176;", which the
    // last stage then turns into the character.
    for (auto& n : named) {
        std::string digits = std::to_string(n.second);
        std::u16string reference(u"&"), numeric(u"&#");
        reference.append(n.first).append(u";");
        numeric.append(digits.begin(), digits.end()).append(u";");
        t = LiteralReplaceAll(t, reference, numeric);
    }
    // Each pass starts again at the front, so a decoded character can open a new reference:
    // "&#38;#65;" gives "&" followed by "#65;", which the next pass reads as "A". The loop ends
    // because every pass shortens the text, by two units without a ";" and by at least two with
    // one.
    for (size_t p = t.find(u"&#"); p != std::u16string::npos; p = t.find(u"&#")) {
        std::u16string rest = t.substr(p + 2);
        t.resize(p);
        size_t semi = rest.find(u';');
        if (semi == std::u16string::npos) {
            t += rest;
            continue;
        }
        // Digits after an "x" or "X" are read as hexadecimal, others as decimal. Reading stops at
        // the first unit that is no digit, and no digits at all give 0.
        uint32_t code = !rest.empty() && (rest[0] == u'x' || rest[0] == u'X') ? ZelTextUtil::Xtou(rest.c_str() + 1)
                                                                               : ZelTextUtil::Atou(rest.c_str());
        // Only the low 16 bits count, and a result of 0 becomes U+FFFD, so decoding never puts a 0
        // unit into the text.
        t += (code & 0xFFFF) ? char16_t(code & 0xFFFF) : char16_t(0xFFFD);
        t += rest.substr(semi + 1);
    }
    return t;
}

TEST(TextServicesTest, DecodeEntitiesAgreesWithTheStagesAsWritten) {
    // Mostly fragments rather than whole references, so that random joins build complete, broken
    // and nested ones: "&", "amp;" and "lt;" in a row make "&amp;lt;".
    const char16_t* pieces[] = {u"&",   u"amp;", u"lt;",   u"gt;", u"#",     u"x4",   u"65", u"0",    u";",
                                u"deg", u"a",    u" ",     u"quot;", u"nbsp;", u"acute;", u"#38;", u"&#", u"X",
                                u"&amp;", u"yen;", u"mu", u"&#35;"};
    // The fixed seed makes every run try the same texts, so a failure can be repeated.
    std::mt19937 random(11);
    Element* e = Element::Create();
    for (int round = 0; round < 5000; ++round) {
        std::u16string text;
        // Joins 0 to 11 pieces, so the empty text comes up too.
        for (int i = int(random() % 12); i > 0; --i) text += pieces[random() % std::size(pieces)];
        ZelString z(text.c_str(), int32_t(text.size()));
        e->DecodeEntities(z);
        std::u16string expected = LiteralDecode(text);
        // Stops at the first text on which the two disagree and prints that text as it was before
        // decoding.
        ASSERT_EQ(ToUtf8(z), ToUtf8(ZelString(expected.c_str(), int32_t(expected.size()))))
            << ToUtf8(ZelString(text.c_str(), int32_t(text.size())));
    }
    e->Release();
}

// An expanded value is put in as it is and the search goes on behind it; this is what keeps
// "loop", whose value looks like a variable itself, from being asked about twice. A marker without
// its "%]" stays as text.
TEST(TextServicesTest, ExpandVariables) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a[%=v%]b", "aVb"},
        {"[%=v%][%=w%]", "VW"},
        {"[%=u%]", "u"},  // unanswered: its own name
        {"x[%=v", "x[%=v"},
        {"[%=loop%]!", "[%=v%]!"},  // a value is not expanded again
        {"[%=%]", ""},
        {"plain", "plain"},
    };
    PageFixture f;
    f.listener.variables = {{"v", "V"}, {"w", "W"}, {"loop", "[%=v%]"}};
    for (const Case& c : cases) {
        ZelString s = Z(c.in);
        f.root->ExpandVariables(s);
        EXPECT_EQ(ToUtf8(s), c.out) << c.in;
    }
    // One request for each complete marker: one for "a[%=v%]b", two for the pair, and one each for
    // "u", "loop" and the empty name. The unclosed marker and the plain text ask nothing.
    EXPECT_EQ(f.listener.Names(EVT_GET_VARIABLE).size(), 6u);

    // From here on "v" falls back to its own name, as an unanswered variable does, although the
    // listener still holds "V" for it.
    f.listener.emptyLists = true;
    ZelString s(u"<[%=v%]>");
    f.root->ExpandVariables(s);
    EXPECT_EQ(ToUtf8(s), "<v>");
}

TEST(TextServicesTest, ExpandVariablesSendsFromTheElementUpTheTree) {
    PageFixture f;
    f.listener.variables["v"] = "V";
    f.Parse("<p><b>x</b></p>");
    // The "b" element lies two levels below the root and is given no handler of its own by the
    // test.
    Element* b = f.root->GetFirstChild()->GetFirstChild();
    ZelString s(u"[%=v%]");
    b->ExpandVariables(s);
    EXPECT_EQ(ToUtf8(s), "V");
}

// Works by character value: units up to 256 stay as they are unless they are among the reserved
// ASCII ones, and anything above is written as the percent-encoded bytes of its UTF-8 form. U+0100
// is 256 and stays, U+0101 becomes "%c4%81". A lone surrogate is encoded as U+FFFD. Hex digits are
// lower case, and a space becomes "%20", not "+".
TEST(TextServicesTest, UrlEncode) {
    struct Case {
        const char16_t* in;
        const char* out;
    } cases[] = {
        {u" &=\t~", "%20%26%3d%09%7e"},
        {u"!\"#%'()*,/:;<>?@[\\]^`{|}", "%21%22%23%25%27%28%29%2a%2c%2f%3a%3b%3c%3e%3f%40%5b%5c%5d%5e%60%7b%7c%7d"},
        {u"aZ09$+-._", "aZ09$+-._"},
        {u"\u00e9\u0100\u007f", "\u00e9\u0100\u007f"},  // up to 256 unchanged
        {u"\u0101\u20ac", "%c4%81%e2%82%ac"},
        {u"\U0001F600", "%f0%9f%98%80"},  // a surrogate pair is one character
        {u"\xD800x", "%ef%bf%bdx"},         // a lone surrogate
    };
    Element* e = Element::Create();
    for (const Case& c : cases) EXPECT_EQ(ToUtf8(e->UrlEncode(ZelString(c.in))), c.out) << ToUtf8(ZelString(c.in));
    e->Release();
}

// With a "#" the digits are hexadecimal, without it decimal: "#ff0000" is 255 * 65536 = 16711680.
// Text without digits gives 0, which a caller cannot tell from black.
TEST(TextServicesTest, ParseColor) {
    Element* e = Element::Create();
    EXPECT_EQ(e->ParseColor(u"#ff0000"), 16711680u);
    EXPECT_EQ(e->ParseColor(u"255"), 255u);
    EXPECT_EQ(e->ParseColor(u"#"), 0u);
    EXPECT_EQ(e->ParseColor(u"red"), 0u);
    e->Release();
}

// Each "../" takes one folder off the base, and those beyond the root are dropped without an
// error. An empty URL, a "#" fragment and a URL with its own scheme are not joined to the base.
TEST(TextServicesTest, ResolveUrl) {
    struct Case {
        const char* base;
        const char* url;
        const char* out;
    } cases[] = {
        {"http://h/a/b/", "x.html", "http://h/a/b/x.html"},
        {"http://h/a/b/", "./x", "http://h/a/b/x"},
        {"http://h/a/b/", "../x", "http://h/a/x"},
        {"http://h/a/b/", "../../x", "http://h/x"},
        {"http://h/a/b/", "../../../../x", "http://h/x"},  // stops at the root
        {"http://h/a/b/", "./../x", "http://h/a/x"},
        {"x\\y/", "../z", "x\\yz"},  // up to the unit the folder ends with, which is not there
        {"http://h/a/b/", "/x", "http://h/x"},
        {"http://h/a/b/", "#t", "#t"},
        {"http://h/a/b/", "http://o/y", "http://o/y"},
        {"http://h/a/b/", "file\\C:\\x", "C:\\x"},
        {"http://h/a/b/", "dir/x", "http://h/a/b/x"},
        {"http://h/a/b/", "", ""},
        {"http://h", "x.html", "http://h/x.html"},  // a site without a path
        {"http://h", "../x", "http://h/x"},
        {"http://h", "/x", "http://h/x"},
        {"http://h", "dir/x", "http://h/x"},
        {"http://h?q=1", "x", "http://h/x"},
        {"lumo://s/p@", "dir/x", "lumo://s/p@x"},
        {"", "../../x", "x"},
        {"", "x", "x"},
        {"file\\\\home\\u\\", "x.html", "file\\\\home\\u\\x.html"},
        {"file\\\\home\\u\\", "../x", "file\\\\home\\x"},
    };
    PageFixture f;
    for (const Case& c : cases) {
        // ResolveUrl takes no base argument but reads the one of the element's page, so it is set
        // anew for each case.
        f.page.baseUrl = Z(c.base);
        ZelString url = Z(c.url);
        f.root->ResolveUrl(url);
        EXPECT_EQ(ToUtf8(url), c.out) << c.base << " + " << c.url;
    }
    // Without a page there is no base.
    Element* e = Element::Create();
    // Even with nothing to join to, the leading "../" is removed, the same result as with an empty
    // base.
    ZelString url(u"../x");
    e->ResolveUrl(url);
    EXPECT_EQ(ToUtf8(url), "x");
    e->Release();
}

// The base is what stands up to and including the last separator, looked for only in front of a
// "?" or "#". A site without a path gets the "/" it lacks, so that names can be appended directly;
// a bare name has no folder and gives an empty base.
TEST(TextServicesTest, BaseOfAPage) {
    const char* cases[][2] = {
        {"http://h/a/b.html", "http://h/a/"},
        {"http://h", "http://h/"},  // a site without a path
        {"http://h?q=a/b", "http://h/"},
        {"http://h/cgi?page=a/b#c/d", "http://h/"},  // a "/" in the query is no folder
        {"lumo://s/p/q.wml", "lumo://s/p/"},
        {"a/b", "a/"},
        {"page", ""},
        {"file\\\\home\\u\\a.html#x/y", "file\\\\home\\u\\"},
        {"file/x/y.html", "file/x/"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ToUtf8(UrlTools::BaseOf(Z(c[0]))), c[1]) << c[0];
}

TEST(TextServicesTest, StringHelpers) {
    ZelString t(u"a/b/a/c");
    EXPECT_EQ(FindString(t, u"a"), 0);
    EXPECT_EQ(FindString(t, u"z"), -1);
    EXPECT_EQ(ReverseFindString(t, u"a"), 4);
    // The two "a" lie at 0 and 4. Searching from 1 passes over the first and from 5 finds neither,
    // and the answer counts from the start of the text, not from where the search began.
    EXPECT_EQ(FindFrom(t, u"a", 1, 0), 4);
    EXPECT_EQ(FindFrom(t, u"a", 5, 0), -1);
    EXPECT_EQ(FindFrom(t, u"a", 3, 1), 4);
    EXPECT_EQ(FindFrom(t, u"a", 5, 1), -1);
    EXPECT_EQ(ToUtf8(TrimLeft(u" \t\r\nx \n")), "x \n");
    EXPECT_EQ(ToUtf8(TrimRight(u" x \t\r\n")), " x");
    EXPECT_EQ(ToUtf8(Trim(u"\n x y \r")), "x y");
    EXPECT_EQ(ToUtf8(Trim(u" \t ")), "");
}

// The count includes matches that only arise from earlier replacements: "aab" becomes "ab" and
// then "b", which makes 2. In "\r\r\n\n" only the middle pair matches, and the space put there
// joins nothing new. A refusal answers -1, which differs from the 0 for no match, and leaves the
// text alone.
TEST(TextServicesTest, ReplaceAll) {
    struct Case {
        const char16_t* text;
        const char16_t* search;
        const char16_t* replacement;
        int32_t count;
        const char* out;
    } cases[] = {
        {u"a\r\nb\r\n", u"\r\n", u" ", 2, "a b "},
        {u"\r\r\n\n", u"\r\n", u" ", 1, "\r \n"},
        {u"aab", u"ab", u"b", 2, "b"},  // the replacement forms a new first occurrence
        {u"x:y:z", u":", u"_", 2, "x_y_z"},
        {u"none", u"q", u"r", 0, "none"},
        {u"abc", u"", u"x", -1, "abc"},   // refused: an empty search
        {u"aa", u"a", u"ba", -1, "aa"},  // refused: it would never end
    };
    for (const Case& c : cases) {
        ZelString text(c.text);
        EXPECT_EQ(ReplaceAll(text, c.search, c.replacement), c.count) << ToUtf8(ZelString(c.text));
        EXPECT_EQ(ToUtf8(text), c.out) << ToUtf8(ZelString(c.text));
    }
}

TEST(TextServicesTest, ReplaceAllAgreesWithReplacingFromTheStart) {
    // The empty word stands last so that the draws below can leave it out for the search, which
    // must not be empty, and keep it for the replacement, where it means deletion.
    const char16_t* words[] = {u"a", u"b", u"ab", u"ba", u"aab", u"bb", u""};
    std::mt19937 random(3);
    for (int round = 0; round < 5000; ++round) {
        std::u16string text;
        // Up to nine letters from an alphabet of two, which makes matches, overlaps and matches
        // formed by a replacement frequent.
        for (int i = int(random() % 10); i > 0; --i) text += random() % 2 ? u'a' : u'b';
        std::u16string search = words[random() % 6], replacement = words[random() % 7];
        // Such pairs would keep the reference loop below from ending, and ReplaceAll refuses them;
        // the refusal has its own cases in the test before.
        if (replacement.find(search) != std::u16string::npos) continue;
        std::u16string expected = text;
        int expectedCount = 0;
        // The slow but plain way: the step searches again from the front and counts the
        // replacement just made, so the count grows once for each replacement and not for the
        // final search that finds nothing.
        for (size_t p = expected.find(search); p != std::u16string::npos; p = expected.find(search), ++expectedCount)
            expected.replace(p, search.size(), replacement);
        ZelString z(text.c_str(), int32_t(text.size()));
        // The count is compared as well as the text, because two different sequences of
        // replacements could end in the same text.
        ASSERT_EQ(ReplaceAll(z, ZelString(search.c_str()), ZelString(replacement.c_str())), expectedCount);
        ASSERT_EQ(ToUtf8(z), ToUtf8(ZelString(expected.c_str(), int32_t(expected.size()))));
    }
}

}  // namespace
