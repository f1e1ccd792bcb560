// The plug-in object: its keys and its tag registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BrowserPlugIn.h"
#include "core/host/ServiceKeys.h"
#include "core/host/ZelEngine.h"
#include "document/Element.h"

namespace {

// An engine that knows nothing: every query gets null, so a non-null answer in the test below can
// only come from the plug-in.
class NullEngine : public ZelEngine {
public:
    uint32_t GetVersion() override { return 1; }
    int32_t GetIniPath(ZelString& out) override {
        out.Clear();
        return 0;
    }
    void* QueryObject(const ObjectId*) override { return nullptr; }
};

TEST(BrowserPlugInTest, AnswersTheRegistryOnlyOnceTheEngineIsSet) {
    // PlugInMain hands out the one shared plug-in object, so whatever this test sets on it stays
    // set for later users in the same process.
    BrowserPlugIn& plugIn = *static_cast<BrowserPlugIn*>(PlugInMain());
    EXPECT_EQ(&plugIn, &TheBrowserPlugIn());
    // This has to come first: with no engine set yet, even the registry's own id gets null.
    EXPECT_EQ(plugIn.QueryObject(&SVC_TAG_REGISTRY), nullptr);

    NullEngine engine;
    plugIn.hostEngine = &engine;
    EXPECT_EQ(plugIn.Initialize(), 0);
    void* registry = plugIn.QueryObject(&SVC_TAG_REGISTRY);
    EXPECT_EQ(registry, static_cast<TagRegistry*>(&plugIn.GetTagRegistry()));
    EXPECT_EQ(plugIn.QueryObject(&SVC_TAG_REGISTRY), registry);  // shared, the same each time
    // With the engine set, ids other than the registry's still get null, the zero id and the host
    // UI id among them, and so does a null pointer.
    for (ObjectId other : {ObjectId(1, 258), ObjectId(8, 256), ObjectId(0, 0), SVC_HOST_UI})
        EXPECT_EQ(plugIn.QueryObject(&other), nullptr);
    EXPECT_EQ(plugIn.QueryObject(nullptr), nullptr);
    // The engine is a local while the plug-in lives on, so the pointer is cleared before it would
    // dangle.
    plugIn.hostEngine = nullptr;
}

TEST(BrowserPlugInTest, RegistersTheTagClassesThatExist) {
    TagRegistry registry;
    BrowserPlugIn::RegisterTagClasses(registry);
    // Narrows each 16-bit unit to a char, which loses nothing because the tag names are plain
    // ASCII.
    auto names = [](const TagCreatorList& list) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < list.GetCount(); ++i) {
            const ZelString& name = list.GetAt(i).name;
            out.emplace_back(name.GetBuffer(), name.GetBuffer() + name.GetLength());
        }
        return out;
    };
    // The comparison covers whole lists in order, and both are expected sorted by name. A newly
    // registered tag class must be added here at its sorted place.
    EXPECT_EQ(names(registry.GetDocumentTypes()), (std::vector<std::string>{"html", "wml"}));
    EXPECT_EQ(names(registry.GetTags()),
              (std::vector<std::string>{"a", "anchor", "body", "br", "card", "csmblock", "do", "downurl", "event", "form",
                                        "go", "h1", "h2", "head", "hr", "img", "input", "meta", "onevent", "p",
                                        "postfield", "pre", "redirect", "select", "table", "tavi", "td", "textarea",
                                        "tr"}));
    // Several tags share a kind: pre, h1 and h2 give KIND_PRE, img and hr give KIND_IMG. Some
    // registered tags, such as br and input, are not in this table.
    const std::pair<const char16_t*, int32_t> kinds[] = {
        {u"head", KIND_HEAD}, {u"body", KIND_BODY}, {u"pre", KIND_PRE},   {u"h1", KIND_PRE},
        {u"h2", KIND_PRE},     {u"a", KIND_LINK},    {u"meta", KIND_META}, {u"form", KIND_FORM},
        {u"select", KIND_SELECT}, {u"table", KIND_TABLE}, {u"tr", KIND_TR}, {u"td", KIND_TD},
        {u"card", KIND_CARD}, {u"anchor", KIND_ANCHOR}, {u"go", KIND_GO},
        {u"postfield", KIND_POSTFIELD}, {u"do", KIND_DO}, {u"onevent", KIND_ONEVENT},
        {u"csmblock", KIND_BLOCK}, {u"tavi", KIND_PLAIN}, {u"img", KIND_IMG}, {u"hr", KIND_IMG}};
    for (const auto& [name, kind] : kinds) {
        Element* e = registry.CreateByName(name);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetKind(), kind);  // a heading learns its kind from its tag
        e->Release();
    }
    // CreateDocument takes markup rather than a name: it has to find the root tag despite
    // attributes after it or, below, an XML declaration before it.
    Element* root = registry.CreateDocument(u"<html lang=en>");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetKind(), KIND_HTML);
    root->Release();
    root = registry.CreateDocument(u"<?xml version=\"1.0\"?><wml><card>");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetKind(), KIND_WML);
    root->Release();
}

}  // namespace
