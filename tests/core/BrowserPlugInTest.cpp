// The plug-in object: its keys and its tag registry.
#include <gtest/gtest.h>

#include "core/BrowserPlugIn.h"
#include "core/ServiceKeys.h"
#include "core/ZelEngine.h"

namespace {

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
    BrowserPlugIn& plugIn = *static_cast<BrowserPlugIn*>(PlugInMain());
    EXPECT_EQ(&plugIn, &TheBrowserPlugIn());
    EXPECT_EQ(plugIn.QueryObject(&SVC_TAG_REGISTRY), nullptr);

    NullEngine engine;
    plugIn.hostEngine = &engine;
    EXPECT_EQ(plugIn.Initialize(), 0);
    void* registry = plugIn.QueryObject(&SVC_TAG_REGISTRY);
    EXPECT_EQ(registry, static_cast<TagRegistry*>(&plugIn.GetTagRegistry()));
    EXPECT_EQ(plugIn.QueryObject(&SVC_TAG_REGISTRY), registry);  // shared, the same each time
    for (ObjectId other : {ObjectId(1, 258), ObjectId(8, 256), ObjectId(0, 0), SVC_HOST_UI})
        EXPECT_EQ(plugIn.QueryObject(&other), nullptr);
    EXPECT_EQ(plugIn.QueryObject(nullptr), nullptr);
    plugIn.hostEngine = nullptr;
}

}  // namespace
