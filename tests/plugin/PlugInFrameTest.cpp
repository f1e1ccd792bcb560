/*
 * Loads the built plug-in library as a host would and checks its exports, the objects it hands out
 * and when it writes cookies. The fixture prepares a save folder, builds an engine on it, opens
 * the library and calls its entry to get plugIn. Tests then set plugIn->hostEngine before
 * Initialize and ask for objects by key, and they call Shutdown before closing the library. kKeys
 * holds the expected answer for each key and is walked both before and after initialising.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "browser/CookieStore.h"
#include "core/host/PlugInControl.h"
#include "core/host/PlugIn.h"
#include "core/host/ServiceKeys.h"
#include "host/HostEngine.h"
#include "host/HostSaveFolder.h"
#include "host/HostText.h"
#include "host/PlugInLibrary.h"
#include "host/ScriptedHostUi.h"
#include "image/AnimatedImage.h"
#include "image/AsyncImgManager.h"
#include "image/AsyncRLEImage.h"
#include "image/AsyncRawImage.h"
#include "image/UrlImage.h"
#include "net/NetManager.h"
#include "support/TempFolder.h"
#include "support/TestSupport.h"
#include "zelcore/ZelObject.h"

namespace {

// How QueryObject should answer a key, which also settles whether the caller has something to
// release.
enum class Answer {
    kNull,
    kNew,     // a new counted object each time, count 1, released by the asker
    kShared,  // the same object each time, never released
};

struct KeyCase {
    ObjectId key;
    Answer answer;
    // For kNew: the counted root of an answer, cast from the key's own type.
    ZelObject* (*asObject)(void*) = nullptr;
};

// What the plug-in answers once it is initialised. The classes behind the
// keys come one by one; each turns its row from kNull to what it answers.
ZelObject* AsManager(void* p) { return static_cast<NetManager*>(p); }
// Each cast names the concrete class first and lets the compiler convert to ZelObject. Going from
// void* straight to ZelObject* would give a wrong address wherever that base doesn't sit at the
// start of the object.
ZelObject* AsControl(void* p) { return static_cast<PlugInControl*>(p); }
ZelObject* AsUrlImage(void* p) { return static_cast<UrlImage*>(p); }
ZelObject* AsLibrary(void* p) { return static_cast<AsyncImgManager*>(p); }
ZelObject* AsRleImage(void* p) { return static_cast<AsyncRLEImage*>(p); }
ZelObject* AsRawImage(void* p) { return static_cast<AsyncRawImage*>(p); }
ZelObject* AsAnimation(void* p) { return static_cast<AnimatedImage*>(p); }

// A kNew row needs its cast function, because the test calls it without a null check. The other
// rows leave it null and never reach that call.
const KeyCase kKeys[] = {
    {SVC_NET_MANAGER, Answer::kNew, AsManager},      {SVC_IMAGE_LIBRARY, Answer::kNew, AsLibrary},
    {SVC_RLE_IMAGE, Answer::kNew, AsRleImage},       {SVC_RAW_IMAGE, Answer::kNew, AsRawImage},
    {SVC_ANIMATED_IMAGE, Answer::kNew, AsAnimation}, {SVC_IMAGE_CODEC, Answer::kShared},
    {SVC_URL_IMAGE, Answer::kNew, AsUrlImage},       {SVC_BROWSER_CONTROL, Answer::kNew, AsControl},
    {SVC_TAG_REGISTRY, Answer::kShared},             {SVC_COOKIE_STORE, Answer::kShared},
    {ObjectId(1, 258), Answer::kNull},               {ObjectId(8, 256), Answer::kNull},
    {ObjectId(0, 0), Answer::kNull},                 {ObjectId(256, 1), Answer::kNull},
};

std::string KeyName(const ObjectId& key) {
    std::ostringstream name;
    name << "(" << key.kind << "," << key.id << ")";
    return name.str();
}

// The library loaded as the host loads it, with the host's engine over a
// fresh save folder.
class PlugInFrame : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so tests may use plugIn
        // without checking it.
        ASSERT_TRUE(saveFolder.Prepare(error)) << error;
        // The ini's program path is known once the folder is prepared.
        engine = std::make_unique<HostEngine>(HostText::ToZel(saveFolder.GetIniProgramPath()), u"\\images", &ui);
        ASSERT_TRUE(library.Open(VEK_PLUGIN_PATH, error)) << error;
        plugIn = library.CallMain();
        ASSERT_NE(plugIn, nullptr);
    }

    // Order matters here: saveFolder takes its path from temp, and ui writes to uiLog. Members are
    // destroyed in reverse, so library goes before the engine that its plug-in points to.
    TempFolder temp;
    HostSaveFolder saveFolder{temp.OsPath() + "/save"};
    std::ostringstream uiLog;
    ScriptedHostUi ui{uiLog};
    std::unique_ptr<HostEngine> engine;
    PlugInLibrary library;
    // Borrowed from the library and dangling once that is closed; after reopening, it must be
    // fetched again.
    PlugIn* plugIn = nullptr;
    std::string error;
};

}  // namespace

TEST(PlugInLibraryExports, OnlyPlugInMain) {
    // -D lists the dynamic symbols and --defined-only leaves out those the library merely imports.
    std::string command = std::string(VEK_NM) + " -D --defined-only " + VEK_PLUGIN_PATH;
    FILE* nm = popen(command.c_str(), "r");
    ASSERT_NE(nm, nullptr);
    std::set<std::string> names;
    char line[4096];
    while (fgets(line, sizeof line, nm)) {
        std::istringstream fields(line);
        std::string address, type, name;
        // A line such as "0000000000001139 T PlugInMain" gives three fields; a line with fewer is
        // skipped.
        if (fields >> address >> type >> name) names.insert(name);
    }
    // Checks the exit status of nm, so a tool that failed is reported as such and not just as a
    // wrong set of names.
    ASSERT_EQ(pclose(nm), 0) << command;
    EXPECT_EQ(names, std::set<std::string>{"PlugInMain"});
}

TEST_F(PlugInFrame, EntryAnswersTheOneObject) {
    EXPECT_EQ(library.CallMain(), plugIn);
    EXPECT_EQ(HostText::ToUtf8(plugIn->description), "Vek Lumo Plugin.");
    EXPECT_EQ(plugIn->number, 90);
    EXPECT_TRUE(plugIn->reserved.IsEmpty());
    EXPECT_EQ(plugIn->hostEngine, nullptr);
    // RTLD_NOLOAD gives a handle only if the library is already in memory. It still adds a
    // reference, which the dlclose below gives back.
    void* handle = dlopen(VEK_PLUGIN_PATH, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(dlsym(handle, "_Z16TheBrowserPlugInv"), nullptr);  // TheBrowserPlugIn() stays inside
    dlclose(handle);
}

// The entry has run but hostEngine is still null, so even keys with a real answer must give null.
TEST_F(PlugInFrame, AnswersNothingBeforeTheEngineIsSet) {
    for (const KeyCase& c : kKeys) EXPECT_EQ(plugIn->QueryObject(&c.key), nullptr) << KeyName(c.key);
}

TEST_F(PlugInFrame, AnswersTheKeyTableOnceInitialised) {
    plugIn->hostEngine = engine.get();
    // The link is set in both directions before Initialize and undone on the engine's side after
    // Shutdown.
    engine->SetPlugIn(plugIn);
    ASSERT_EQ(plugIn->Initialize(), 0);
    EXPECT_EQ(plugIn->hostEngine, engine.get());  // the plug-in never writes it
    for (const KeyCase& c : kKeys) {
        void* first = plugIn->QueryObject(&c.key);
        void* second = plugIn->QueryObject(&c.key);
        switch (c.answer) {
            case Answer::kNull:
                EXPECT_EQ(first, nullptr) << KeyName(c.key);
                EXPECT_EQ(second, nullptr) << KeyName(c.key);
                break;
            case Answer::kShared:
                EXPECT_NE(first, nullptr) << KeyName(c.key);
                EXPECT_EQ(second, first) << KeyName(c.key);
                break;
            case Answer::kNew: {
                // Fatal, because both pointers are cast and dereferenced below.
                ASSERT_NE(first, nullptr) << KeyName(c.key);
                ASSERT_NE(second, nullptr) << KeyName(c.key);
                // Both objects are alive at this point, so differing addresses prove two objects.
                // Had the first been released earlier, its memory could have been reused.
                EXPECT_NE(second, first) << KeyName(c.key);
                ZelObject* a = c.asObject(first);
                ZelObject* b = c.asObject(second);
                EXPECT_EQ(a->GetRefCount(), 1) << KeyName(c.key);
                // The asker owns the one reference, so each object is released here, before
                // Shutdown.
                a->Release();
                b->Release();
                break;
            }
        }
    }
    EXPECT_EQ(plugIn->Shutdown(), 0);
    engine->SetPlugIn(nullptr);
}

TEST_F(PlugInFrame, CloseUnloadsTheLibrary) {
    plugIn->hostEngine = engine.get();
    ASSERT_EQ(plugIn->Initialize(), 0);
    ASSERT_EQ(plugIn->Shutdown(), 0);
    library.Close();
    // Null means that no reference to the library is left; a handle still open somewhere would
    // keep it loaded.
    EXPECT_EQ(dlopen(VEK_PLUGIN_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library stayed loaded";
}

TEST_F(PlugInFrame, CookiesAreWrittenAtShutdownAndAtUnload) {
    const ZelString url = u"http://127.0.0.1:8080/page";
    // The file is named after host and port, with an underscore in place of the colon.
    const std::string file = saveFolder.GetPath() + "/Cookie/127.0.0.1_8080.ckex";
    plugIn->hostEngine = engine.get();
    ASSERT_EQ(plugIn->Initialize(), 0);
    auto* store = static_cast<CookieStore*>(plugIn->QueryObject(&SVC_COOKIE_STORE));
    ASSERT_NE(store, nullptr);
    // The expiry far ahead makes this a lasting cookie rather than one for the session, so it
    // belongs on disk.
    store->SetCookies(url, u"HTTP/1.1 200 OK\r\nSet-Cookie: kept=1; Expires=Wed, 09-Nov-2099 23:12:40 GMT\r\n");
    EXPECT_EQ(TempFolder::ReadFile(file), "") << "nothing is written while the plug-in runs";
    ASSERT_EQ(plugIn->Shutdown(), 0);
    EXPECT_NE(TempFolder::ReadFile(file).find("Name=kept"), std::string::npos);

    // The store is still usable after Shutdown because the library stays loaded until Close. This
    // cookie can reach the file only through the unload.
    store->SetCookies(url, u"HTTP/1.1 200 OK\r\nSet-Cookie: late=2; Expires=Wed, 09-Nov-2099 23:12:40 GMT\r\n");
    library.Close();
    EXPECT_NE(TempFolder::ReadFile(file).find("Name=late"), std::string::npos) << "the unload writes too";

    ASSERT_TRUE(library.Open(VEK_PLUGIN_PATH, error)) << error;
    // Close left plugIn and store dangling, so both are fetched anew, and the engine has to be set
    // again before Initialize.
    plugIn = library.CallMain();
    plugIn->hostEngine = engine.get();
    ASSERT_EQ(plugIn->Initialize(), 0);
    store = static_cast<CookieStore*>(plugIn->QueryObject(&SVC_COOKIE_STORE));
    ZelString value;
    // Finding both cookies after a reload shows that the second write kept the first cookie. A
    // cookie set by /page without a path applies to /, so the root address finds it.
    ASSERT_EQ(store->GetCookie(u"http://127.0.0.1:8080/", u"kept", value), 0);
    EXPECT_EQ(HostText::ToUtf8(value), "1");
    ASSERT_EQ(store->GetCookie(u"http://127.0.0.1:8080/", u"late", value), 0);
    EXPECT_EQ(HostText::ToUtf8(value), "2");
    EXPECT_EQ(plugIn->Shutdown(), 0);
}
