#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/BrowserPlugIn.h"
#include "document/PageContext.h"
#include "core/host/ServiceKeys.h"
#include "document/Element.h"
#include "document/TagRegistry.h"
#include "host/HostBrowser.h"
#include "host/HostEngine.h"
#include "host/ScriptedHostUi.h"
#include "support/ProbeElements.h"
#include "support/TempFolder.h"
#include "vekstdui/VekUCEditBox.h"
#include "view/PageView.h"

namespace {

// An edit box in the page's rows and its focus list, as a form field will
// have one.
class EditProbe : public Element {
public:
    static Element* Create() { return new EditProbe(); }
    int32_t ParseTag(const Markup& markup) override {
        Element::ParseTag(markup);
        PageView* view = GetView();
        if (!view) return 0;
        VekUCEditBox* box = VekUCEditBox::Create(GetPage()->uiEngine.Get(), nullptr);
        box->SetSize(ZelPoint(60, 16));
        view->NewRow(nullptr);
        if (view->AddInline(box) != 0) {
            box->Release();
            return 0;
        }
        view->AddFocusEntry(box, this, nullptr, nullptr);
        return 0;
    }
};

}  // namespace

// The host runs the plug-in's control in this process: "type" reaches the
// focused edit box the way a person's typing does, through the box's
// request to the host's text entry; a box selected otherwise gets nothing.
TEST(HostBrowser, TypesIntoTheFocusedEditBox) {
    std::ostringstream log;
    ScriptedHostUi ui(log);
    HostEngine engine(u"", u"\\images", &ui);
    BrowserPlugIn& plugIn = TheBrowserPlugIn();
    plugIn.hostEngine = &engine;
    engine.SetPlugIn(&plugIn);
    static bool initialised = plugIn.Initialize() == 0;
    ASSERT_TRUE(initialised);
    auto* registry = static_cast<TagRegistry*>(plugIn.QueryObject(&SVC_TAG_REGISTRY));
    ASSERT_NE(registry, nullptr);
    RegisterProbe(*registry, u"edit", EditProbe::Create);
    TempFolder temp;
    temp.Write("form.html", "<html><body><edit></edit></body></html>");
    {
        HostBrowser browser(log, HostScript::Settings());
        std::string error;
        ASSERT_TRUE(browser.Open(engine, 120, 80, true, error)) << error;
        ASSERT_TRUE(browser.Navigate("form.html", temp.OsPath(), error)) << error;
        ASSERT_TRUE(browser.Wait());
        log.str("");
        ASSERT_TRUE(browser.Run({"type", "two words"}, temp.OsPath(), error));
        ASSERT_TRUE(browser.Run({"type", "!"}, temp.OsPath(), error));
        ASSERT_TRUE(browser.Run({"key", "select"}, temp.OsPath(), error));
        EXPECT_EQ(log.str(), "ui text-entry \"\" -> 1 \"two words\"\n"
                             "ui text-entry \"two words\" -> 1 \"two words!\"\n"
                             "ui text-entry \"two words!\" -> 0\n");
        std::string dump = browser.DumpLayout();
        EXPECT_EQ(dump.substr(0, dump.find("\nPageView")),
                  "focus 0 of 1: VekUCEditBox @0,0 60x16 \"two words!\"\nscroll 0,0")
            << dump;
        browser.Close();
    }
    plugIn.hostEngine = nullptr;
}
