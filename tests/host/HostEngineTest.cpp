#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/host/HostUi.h"
#include "core/host/HttpTransport.h"
#include "core/host/MessageTransport.h"
#include "core/host/PlugIn.h"
#include "core/host/ServiceKeys.h"
#include "host/HostEngine.h"
#include "host/HttpTransportLibrary.h"
#include "host/ScriptedHostUi.h"
#include "support/TestSupport.h"

namespace {

// Records the keys it is asked and answers each with a marker.
class FakePlugIn : public PlugIn {
public:
    void* QueryObject(const ObjectId* key) override {
        asked.push_back(*key);
        return &marker;
    }
    std::vector<ObjectId> asked;
    int marker = 0;
};

}  // namespace

TEST(HostEngine, AnswersItsOwnKeysAndForwardsThePlugInKeys) {
    std::ostringstream log;
    ScriptedHostUi ui(log);
    HostEngine engine(u"\\s\\vekhost.ini", u"\\opt\\vek\\images", &ui);
    FakePlugIn plugIn;

    EXPECT_EQ(engine.GetVersion(), HostEngine::kVersion);
    ZelString ini;
    EXPECT_EQ(engine.GetIniPath(ini), 0);
    EXPECT_EQ(ini, ZelString(u"\\s\\vekhost.ini"));

    const ZelString* folder = static_cast<const ZelString*>(engine.QueryObject(&SVC_IMAGE_FOLDER));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(*folder, ZelString(u"\\opt\\vek\\images\\"));
    EXPECT_EQ(engine.QueryObject(&SVC_IMAGE_FOLDER), folder);  // host-owned, the same each time
    EXPECT_EQ(static_cast<HostUi*>(engine.QueryObject(&SVC_HOST_UI)), &ui);
    EXPECT_EQ(engine.QueryObject(nullptr), nullptr);

    // Without a plug-in its keys answer null; with one they reach it, and
    // no other key does.
    EXPECT_EQ(engine.QueryObject(&SVC_TAG_REGISTRY), nullptr);
    engine.SetPlugIn(&plugIn);
    // The short-message service needs the message plug-in open.
    const ObjectId others[] = {SVC_SHORT_MESSAGE,
                               ObjectId(1, 258), ObjectId(8, 256), ObjectId(0, 0), ObjectId(256, 1)};
    for (const ObjectId& key : others) EXPECT_EQ(engine.QueryObject(&key), nullptr) << key.kind << "," << key.id;
    EXPECT_TRUE(plugIn.asked.empty());
    const ObjectId plugInKeys[] = {SVC_NET_MANAGER,   SVC_IMAGE_LIBRARY, SVC_RLE_IMAGE,       SVC_RAW_IMAGE,
                                   SVC_ANIMATED_IMAGE, SVC_IMAGE_CODEC,  SVC_URL_IMAGE,       SVC_BROWSER_CONTROL,
                                   SVC_TAG_REGISTRY,  SVC_COOKIE_STORE};
    for (const ObjectId& key : plugInKeys) EXPECT_EQ(engine.QueryObject(&key), &plugIn.marker);
    EXPECT_EQ(plugIn.asked, std::vector<ObjectId>(std::begin(plugInKeys), std::end(plugInKeys)));
}

TEST(HostEngine, ImageFolderKeepsASingleClosingSeparator) {
    HostEngine engine(u"\\i", u"\\images\\", nullptr);
    EXPECT_EQ(*static_cast<const ZelString*>(engine.QueryObject(&SVC_IMAGE_FOLDER)), ZelString(u"\\images\\"));
}

TEST(HostEngine, EachTransportQueryGivesANewTransport) {
    std::ostringstream log;
    ScriptedHostUi ui(log);
    HostEngine engine(u"\\s\\vekhost.ini", u"\\opt\\vek\\images", &ui);
    auto* a = static_cast<HttpTransport*>(engine.QueryObject(&SVC_HTTP_TRANSPORT));
    auto* b = static_cast<HttpTransport*>(engine.QueryObject(&SVC_HTTP_TRANSPORT));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_EQ(a->Release(), 0);
    EXPECT_EQ(b->Release(), 0);

    // A message transport is the caller's and the host loop's, which keeps
    // it until it is done.
    auto* m = static_cast<MessageTransport*>(engine.QueryObject(&SVC_MESSAGE_TRANSPORT));
    auto* n = static_cast<MessageTransport*>(engine.QueryObject(&SVC_MESSAGE_TRANSPORT));
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m, n);
    EXPECT_EQ(engine.GetMessageTransports().GetCount(), 2u);
    m->Close();
    EXPECT_EQ(m->Release(), 1);
    engine.GetMessageTransports().Poll();
    EXPECT_EQ(engine.GetMessageTransports().GetCount(), 1u);
    n->Release();
}

// The transports' module is opened at the first transport asked for. A host
// without a usable one answers no transport, so the stream fails its request
// as it starts; the module is tried once, and why it failed is told once.
TEST(HostEngine, WithoutTheHttpModuleNoTransportIsAnswered) {
    const std::string bin = std::string(VEK_HOST_PATH).substr(0, std::string(VEK_HOST_PATH).rfind('/') + 1);
    const std::string modules[] = {bin + "missing/libvekhttp.so", HttpTransportLibrary::kFileName,
                                   bin + "libzelcore.so", VEK_HOST_PATH};
    for (const std::string& module : modules) {
        HostEngine engine(u"\\s\\vekhost.ini", u"\\images", nullptr);
        engine.SetHttpModule(module);
        std::ostringstream errors;
        std::streambuf* saved = std::cerr.rdbuf(errors.rdbuf());
        void* first = engine.QueryObject(&SVC_HTTP_TRANSPORT);
        void* second = engine.QueryObject(&SVC_HTTP_TRANSPORT);
        std::cerr.rdbuf(saved);
        EXPECT_EQ(first, nullptr) << module;
        EXPECT_EQ(second, nullptr) << module;
        std::string told = errors.str();
        EXPECT_EQ(told.find("vekhost: no HTTP transport: "), 0u) << told;
        EXPECT_EQ(told.find('\n'), told.size() - 1) << told;
    }
}
