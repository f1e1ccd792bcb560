// The tag registry: sorted insertion, look-ups by name and id, document types.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "DocumentFixtures.h"
#include "zelcore/ZelTextUtil.h"

namespace {

// A factory per kind, so that a test can tell which creator made an element.
template <int K>
Element* MakeKind() {
    Element* e = Element::Create();
    e->SetKind(K);
    return e;
}

template <size_t... K>
std::vector<ElementFactory> Factories(std::index_sequence<K...>) {
    return {&MakeKind<int(K) + 100>...};
}

TagCreator Creator(const char* name, ElementFactory factory, ObjectId id = ObjectId()) {
    TagCreator c;
    c.id = id;
    c.name = Z(name);
    c.factory = factory;
    return c;
}

// Kind of what the registry made (-1 for nothing), released.
int Made(Element* e) {
    if (!e) return -1;
    int kind = e->GetKind();
    e->Release();
    return kind;
}

const char* kTagNames[] = {"head", "body", "p",  "br",     "img",      "hr",   "input",    "csmblock", "meta", "table",
                           "tr",   "td",   "form", "downurl", "select", "textarea", "a",  "pre", "h1", "h2",
                           "card", "postfield", "go", "anchor", "do",   "onevent", "tavi", "redirect", "event"};

bool Sorted(const TagCreatorList& list) {
    for (int32_t i = 1; i < list.GetCount(); ++i)
        if (ZelTextUtil::Strcmp(list.GetAt(i - 1).name.GetBuffer(), list.GetAt(i).name.GetBuffer()) > 0) return false;
    return true;
}

TEST(TagRegistryTest, TheTwentyNineTagsInAnyOrder) {
    std::vector<ElementFactory> factories = Factories(std::make_index_sequence<29>());
    std::vector<int> order(29);
    for (int i = 0; i < 29; ++i) order[size_t(i)] = i;
    std::mt19937 random(5);
    for (int round = 0; round < 20; ++round) {
        std::shuffle(order.begin(), order.end(), random);
        TagRegistry registry;
        for (int i : order) registry.RegisterTag(Creator(kTagNames[i], factories[size_t(i)]));
        EXPECT_EQ(registry.GetTags().GetCount(), 29);
        EXPECT_TRUE(Sorted(registry.GetTags()));
        for (int i = 0; i < 29; ++i) EXPECT_EQ(Made(registry.CreateByName(Z(kTagNames[i]))), 100 + i) << kTagNames[i];
        for (const char* other : {"A", "P", "", "zz", "Table", "ta", "tablex"})
            EXPECT_EQ(Made(registry.CreateByName(Z(other))), -1) << other;
    }
}

TEST(TagRegistryTest, SmallRegistries) {
    TagRegistry registry;
    EXPECT_EQ(Made(registry.CreateByName(u"p")), -1);
    registry.RegisterTag(Creator("p", MakeKind<1>));
    EXPECT_EQ(Made(registry.CreateByName(u"p")), 1);
    EXPECT_EQ(Made(registry.CreateByName(u"a")), -1);
    registry.RegisterTag(Creator("a", MakeKind<2>));
    EXPECT_EQ(Made(registry.CreateByName(u"a")), 2);
    EXPECT_EQ(Made(registry.CreateByName(u"p")), 1);
    EXPECT_EQ(Made(registry.CreateByName(u"b")), -1);
}

TEST(TagRegistryTest, EqualNamesFollowTheTieRule) {
    TagRegistry registry;
    EXPECT_EQ(registry.RegisterTag(Creator("b", MakeKind<1>)), 0);
    EXPECT_EQ(registry.RegisterTag(Creator("b", MakeKind<2>)), 1);  // equal to the last: after it
    EXPECT_EQ(registry.RegisterTag(Creator("d", MakeKind<3>)), 2);
    EXPECT_EQ(registry.RegisterTag(Creator("b", MakeKind<4>)), 1);  // equal to the first: right after it
    EXPECT_EQ(registry.RegisterTag(Creator("c", MakeKind<5>)), 3);
    EXPECT_EQ(registry.RegisterTag(Creator("c", MakeKind<6>)), 3);  // in between: before the equal ones
    EXPECT_EQ(registry.RegisterTag(Creator("a", MakeKind<7>)), 0);
    EXPECT_TRUE(Sorted(registry.GetTags()));
    EXPECT_EQ(registry.UnregisterByName(u"b"), -1);  // removes all three, answers -1 all the same
    EXPECT_EQ(registry.GetTags().GetCount(), 4);
    EXPECT_EQ(Made(registry.CreateByName(u"b")), -1);
    EXPECT_EQ(registry.UnregisterByName(u"zz"), -1);
}

TEST(TagRegistryTest, LookUpsByPointerAndLength) {
    TagRegistry registry;
    registry.RegisterTag(Creator("table", MakeKind<1>));
    registry.RegisterTag(Creator("abcdefgh", MakeKind<2>));   // the longest name keyed whole
    registry.RegisterTag(Creator("abcdefghi", MakeKind<3>));  // one unit longer
    registry.RegisterTag(Creator("p\u00e9", MakeKind<4>));   // not ASCII
    registry.RegisterTag(Creator("a", MakeKind<5>));
    struct Case {
        const char16_t* text;
        int32_t n;
        int kind;
    } cases[] = {
        {u"tablex", 5, 1},       // the name need not end with a 0 unit
        {u"tablex", 6, -1},
        {u"tab", 3, -1},
        {u"table\0x", 7, 1},    // a 0 unit ends it, as in a ZelString
        {u"abcdefghi", 8, 2},
        {u"abcdefghi", 9, 3},
        {u"abcdefghij", 10, -1},
        {u"p\u00e9p", 2, 4},
        {u"p\u00e8", 2, -1},
        {u"a", 1, 5},
        {u"a", 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Made(registry.CreateByName(c.text, c.n)), c.kind) << ToUtf8(ZelString(c.text, c.n));
    // Names registered later are found, and unregistered ones are not.
    registry.RegisterTag(Creator("tab", MakeKind<6>));
    EXPECT_EQ(Made(registry.CreateByName(u"tab", 3)), 6);
    registry.UnregisterByName(u"table");
    EXPECT_EQ(Made(registry.CreateByName(u"table", 5)), -1);
    registry.UnregisterById(ObjectId());  // the first of that id: "a"
    EXPECT_EQ(registry.GetTags().GetCount(), 4);
    EXPECT_EQ(Made(registry.CreateByName(u"a", 1)), -1);
    EXPECT_EQ(Made(registry.CreateByName(u"abcdefgh", 8)), 2);
}

TEST(TagRegistryTest, KeyedAndSearchedNamesFindTheSameOneOfEqualNames) {
    // ASCII names are looked up by key, others by halves: in registries of
    // the same layout, both find the creator in the same place.
    const ElementFactory kinds[] = {MakeKind<1>, MakeKind<2>, MakeKind<3>, MakeKind<4>, MakeKind<5>};
    for (int equal = 1; equal <= 5; ++equal) {
        TagRegistry keyed, searched;
        keyed.RegisterTag(Creator("a", MakeKind<20>));
        searched.RegisterTag(Creator("\u00e0", MakeKind<20>));
        for (int k = 0; k < equal; ++k) {
            keyed.RegisterTag(Creator("b", kinds[k]));
            searched.RegisterTag(Creator("\u00e9", kinds[k]));
        }
        keyed.RegisterTag(Creator("c", MakeKind<21>));
        searched.RegisterTag(Creator("\u00ea", MakeKind<21>));
        int found = Made(keyed.CreateByName(u"b"));
        EXPECT_GE(found, 1);
        EXPECT_EQ(Made(searched.CreateByName(u"\u00e9")), found) << equal;
    }
}

TEST(TagRegistryTest, CreateDocumentFindsTheOpeningTagAnywhere) {
    TagRegistry registry;
    registry.RegisterDocumentType(Creator("wml", MakeKind<KIND_WML>));
    registry.RegisterDocumentType(Creator("html", MakeKind<KIND_HTML>));
    struct Case {
        const char* text;
        int kind;
    } cases[] = {
        {"<html>", KIND_HTML},
        {"x<html lang=x>", KIND_HTML},
        {"<wml>", KIND_WML},
        {"<wml><html>", KIND_HTML},  // html sorts first
        {"<!-- <html> --><wml>", KIND_HTML},
        {"<HTML>", -1},
        {"<htmlx>", -1},
        {"", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(Made(registry.CreateDocument(Z(c.text))), c.kind) << c.text;
}

TEST(TagRegistryTest, ById) {
    TagRegistry registry;
    registry.RegisterTag(Creator("p", MakeKind<1>));
    registry.RegisterTag(Creator("a", MakeKind<2>));
    registry.RegisterTag(Creator("x", MakeKind<3>, ObjectId(4, 5)));
    registry.RegisterDocumentType(Creator("html", MakeKind<4>, ObjectId(9, 9)));
    EXPECT_EQ(Made(registry.CreateById(ObjectId())), 2);  // the first name with that id
    EXPECT_EQ(Made(registry.CreateById(ObjectId(4, 5))), 3);
    EXPECT_EQ(Made(registry.CreateById(ObjectId(5, 4))), -1);
    EXPECT_EQ(Made(registry.CreateById(ObjectId(9, 9))), -1);  // document types are not searched
    EXPECT_EQ(registry.UnregisterById(ObjectId(9, 9)), 0);
    EXPECT_EQ(registry.GetDocumentTypes().GetCount(), 0);
    EXPECT_EQ(registry.UnregisterById(ObjectId()), 0);
    EXPECT_EQ(Made(registry.CreateByName(u"a")), -1);
    EXPECT_EQ(Made(registry.CreateByName(u"p")), 1);
    EXPECT_EQ(registry.UnregisterById(ObjectId(7, 7)), -1);
}

}  // namespace
