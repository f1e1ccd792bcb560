// Golden layouts: every page tests/layout/pages/NAME.html is built through
// the plug-in's own tag classes (no probes: a tag without a class is passed
// over, as in the plug-in) into a 120 x 200 page view with the bitmap font
// (6 px a character, lines 16 high), and the view's node dump is compared
// with NAME.txt beside it. Each page is loaded as "http://h/page.html#end",
// so an element named "end" is scrolled to.
//
// VEK_UPDATE_GOLDEN=1 rewrites the .txt files from what the pages give now
// (and writes them for new pages); read the difference before committing it.
// ctest lists the pages when test_layout is built: build it again after
// adding one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/BrowserPlugIn.h"
#include "document/PageContext.h"
#include "document/Element.h"
#include "document/PageBuilder.h"
#include "document/TagRegistry.h"
#include "support/FixedOwner.h"
#include "support/ProbeElements.h"
#include "support/TestSupport.h"
#include "support/UiWorld.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekUCNodeDump.h"

namespace fs = std::filesystem;

namespace {

const fs::path kPages = fs::path(__FILE__).parent_path() / "pages";

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The page's node dump, or "" when the page builds no view.
std::string LayOut(const std::string& markup) {
    UiWorld ui;
    ui.AddPageSkin();
    TagRegistry registry;
    BrowserPlugIn::RegisterTagClasses(registry);
    ProbeEngine host;
    host.registry = &registry;
    FixedOwner owner(120, 200);
    PageContext page;
    page.hostEngine = &host;
    page.uiEngine.Set(ui.engine);
    page.owner = &owner;
    page.baseUrl = u"http://h/";
    page.request.url = u"http://h/page.html#end";
    Element* root = PageBuilder::Build(&registry, Z(markup), page, nullptr);
    if (!root) return "";
    std::string dump = VekUCNodeDump::Tree(root->GetNode());
    root->Release();
    return dump;
}

std::vector<std::string> PageNames() {
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(kPages, error))
        if (entry.path().extension() == ".html") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool Updating() {
    const char* value = std::getenv("VEK_UPDATE_GOLDEN");
    return value && std::string(value) == "1";
}

class LayoutGolden : public testing::TestWithParam<std::string> {};

}  // namespace

TEST(LayoutGoldenPages, ThereArePages) { EXPECT_FALSE(PageNames().empty()) << "no pages in " << kPages; }

TEST_P(LayoutGolden, MatchesTheExpectedDump) {
    const fs::path html = kPages / (GetParam() + ".html");
    const fs::path expected = kPages / (GetParam() + ".txt");
    std::string dump = LayOut(Read(html));
    ASSERT_FALSE(dump.empty()) << html << " builds no page view";
    if (Updating()) {
        std::ofstream(expected, std::ios::binary) << dump;
        return;
    }
    ASSERT_TRUE(fs::exists(expected)) << expected << " is missing; VEK_UPDATE_GOLDEN=1 writes it";
    EXPECT_EQ(dump, Read(expected)) << "for " << html << "; VEK_UPDATE_GOLDEN=1 rewrites the expectation";
}

INSTANTIATE_TEST_SUITE_P(Pages, LayoutGolden, testing::ValuesIn(PageNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LayoutGolden);
