/*
 * Sets up a world once and reuses it for many pages: each page's context goes through Prepare,
 * then Build, then WorkView, and the caller releases the root.
 */
#include "fuzz/FuzzPage.h"

#include "core/BrowserPlugIn.h"
#include "document/PageBuilder.h"
#include "document/PageContext.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekUCMessages.h"
#include "view/PageView.h"
#include "zelcore/ZelString.h"

FuzzPage::FuzzPage() {
    ui.AddPageSkin();
    BrowserPlugIn::RegisterTagClasses(registry);
    host.registry = &registry;
}

void FuzzPage::Prepare(PageContext& context, const char16_t* url) {
    context.hostEngine = &host;
    context.uiEngine.Set(ui.engine);
    context.baseUrl = u"http://h/d/";
    context.request.url = url;
}

Element* FuzzPage::Build(const std::string& markup, PageContext& context) {
    ZelString page;
    // The size goes along, so a zero byte inside the markup does not cut the page short.
    page.FromUtf8(markup.data(), int32_t(markup.size()));
    return PageBuilder::Build(&registry, page, context, this);
}

void FuzzPage::WorkView(Element* root, int32_t width, int32_t rounds, bool select, bool down) {
    auto* view = static_cast<PageView*>(root->GetNode());
    if (!view) return;
    view->SetSize(ZelPoint(width, 160));
    view->Reflow();
    for (int32_t i = 0; i < rounds; ++i) {
        // Tab comes first, so that select acts on the entry just reached; 12 rounds with select
        // and without down send 36 messages.
        view->SendMsg(MSG_KEY_PRESS, 9, 0);
        if (select) {
            view->SendMsg(MSG_KEY_DOWN, KEY_SELECT, 0);
            view->SendMsg(MSG_KEY_UP, KEY_SELECT, 0);
        }
        if (down) view->SendMsg(MSG_KEY_DOWN, KEY_DOWN, 0);
    }
    ui.engine->Render();
}
