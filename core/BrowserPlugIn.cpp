#include "core/BrowserPlugIn.h"

#include "core/ServiceKeys.h"

namespace {
// Constructed by the library's static initialiser; its destructor runs at
// unload (the build keeps the library unloadable: no unique symbols).
BrowserPlugIn g_plugIn;
}  // namespace

BrowserPlugIn& TheBrowserPlugIn() { return g_plugIn; }

extern "C" PlugIn* PlugInMain() { return &g_plugIn; }

BrowserPlugIn::BrowserPlugIn() {
    number = 90;
    description = u"Vek Lumo Plugin.";
}

BrowserPlugIn::~BrowserPlugIn() = default;

intptr_t BrowserPlugIn::OnEvent(intptr_t) { return 0; }

void* BrowserPlugIn::QueryObject(const ObjectId* key) {
    if (!key || !IsPlugInKey(*key)) return nullptr;
    // Objects are answered here as their classes are built; until then every
    // key answers null.
    return nullptr;
}

int32_t BrowserPlugIn::Initialize() { return 0; }

int32_t BrowserPlugIn::Shutdown() { return 0; }
