// Builds arbitrary bytes as an HTML page through the real document roots and
// text elements into a page view of bitmap-font labels, then works it with
// the keys (so that links send URLs through the root's reference filling),
// draws it and tears it down.
#include <cstddef>
#include <cstdint>
#include <string>

#include "document/Element.h"
#include "document/PageContext.h"
#include "fuzz/FuzzPage.h"

namespace {

struct World : FuzzPage {
    World() {
        for (const char16_t* name : {u"input", u"table", u"td", u"b"})
            RegisterProbeIfMissing(registry, name, ContainerProbe::Create);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World* world = new World();
    PageContext context;
    world->Prepare(context, u"http://h/d/p.html#a");
    context.request.focusIndex = int32_t(size % 5) - 1;
    context.lineSpacing = int32_t(size % 3);
    // Every input becomes a page.
    Element* root = world->Build("<html>" + std::string(reinterpret_cast<const char*>(data), size), context);
    if (!root) return 0;
    world->WorkView(root, 120, 3, true, true);
    root->Release();
    return 0;
}
