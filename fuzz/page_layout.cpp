// Builds arbitrary bytes as an HTML page through the real document roots and
// text elements into a page view of bitmap-font labels, then works it with
// the keys (so that links send URLs through the root's reference filling),
// draws it and tears it down.
#include <cstddef>
#include <cstdint>

#include "core/UiMessageListener.h"
#include "core/BrowserPlugIn.h"
#include "document/PageContext.h"
#include "document/PageBuilder.h"
#include "support/UiWorld.h"
#include "tests/support/ProbeElements.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekUCMessages.h"
#include "view/PageView.h"

namespace {

struct World {
    World() {
        ui.AddPageSkin();
        BrowserPlugIn::RegisterTagClasses(registry);
        for (const char16_t* name : {u"input", u"table", u"td", u"b"})
            RegisterProbeIfMissing(registry, name, ContainerProbe::Create);
        host.registry = &registry;
    }
    UiWorld ui{120, 160};
    TagRegistry registry;
    ProbeEngine host;
};

class Handler : public UiMessageListener {
public:
    int32_t OnUiMessage(uint32_t, void*) override { return 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World* world = new World();
    ZelString text;
    text.FromUtf8(reinterpret_cast<const char*>(data), int32_t(size));
    // Every input becomes a page.
    ZelString page = ZelString(u"<html>") + text;
    PageContext context;
    context.hostEngine = &world->host;
    context.uiEngine.Set(world->ui.engine);
    context.baseUrl = u"http://h/d/";
    context.request.url = u"http://h/d/p.html#a";
    context.request.focusIndex = int32_t(size % 5) - 1;
    context.lineSpacing = int32_t(size % 3);
    Handler handler;
    Element* root = PageBuilder::Build(&world->registry, page, context, &handler);
    if (!root) return 0;
    if (auto* view = static_cast<PageView*>(root->GetNode())) {
        view->SetSize(ZelPoint(120, 160));
        view->Reflow();
        for (int32_t i = 0; i < 3; ++i) {
            view->SendMsg(MSG_KEY_PRESS, 9, 0);
            view->SendMsg(MSG_KEY_DOWN, KEY_SELECT, 0);
            view->SendMsg(MSG_KEY_UP, KEY_SELECT, 0);
            view->SendMsg(MSG_KEY_DOWN, KEY_DOWN, 0);
        }
        world->ui.engine->Render();
    }
    root->Release();
    return 0;
}
