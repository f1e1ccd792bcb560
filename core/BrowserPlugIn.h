#pragma once
#include <cstdint>

#include "browser/CookieManager.h"
#include "core/host/PlugIn.h"
#include "document/TagRegistry.h"
#include "image/ImageCodec.h"
#include "zelcore/ZelRef.h"

// The one plug-in object of the library, constructed when the library is
// loaded and destroyed when it is unloaded.
class BrowserPlugIn : public PlugIn {
public:
    BrowserPlugIn();
    ~BrowserPlugIn() override;

    intptr_t OnEvent(intptr_t arg) override;
    // Nothing is answered before the host has set the engine. New objects
    // come with a count of 1 and belong to the caller; the shared ones
    // (registry, cookie store, codec) must never be released.
    void* QueryObject(const ObjectId* key) override;
    // Registers the creator of every tag class and gives the cookie store
    // the engine and the cookie folder under the host's save folder.
    int32_t Initialize() override;
    // Writes the cookie files (they are written again at unload) and lets
    // the codec go (a later query makes a new one).
    int32_t Shutdown() override;

    TagRegistry& GetTagRegistry() { return m_tagRegistry; }
    CookieManager& GetCookieStore() { return m_cookieStore; }
    // The shared codec, made on the first call.
    ImageCodec* GetImageCodec();
    // The creators Initialize registers, into any registry.
    static void RegisterTagClasses(TagRegistry& registry);

private:
    TagRegistry m_tagRegistry;
    CookieManager m_cookieStore;
    ZelRef<ImageCodec> m_codec;
};

// The library's global plug-in object.
BrowserPlugIn& TheBrowserPlugIn();

extern "C" __attribute__((visibility("default"))) PlugIn* PlugInMain();
