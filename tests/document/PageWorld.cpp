/*
 * Joins a simulated UI, a tag registry and a recording host into one page context and builds
 * documents from markup on it. The constructor registers the tags before Load can run the builder,
 * which yields the root element and its view. Layout and Find depend on those, so they need a Load
 * that succeeded.
 */
#include "PageWorld.h"

#include "core/BrowserPlugIn.h"
#include "core/host/EventCodes.h"
#include "document/PageBuilder.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekUCNodeDump.h"
#include "view/BlockRow.h"
#include "view/PageView.h"
#include "view/TextLabel.h"
#include "zelcore/ZelStrings.h"

namespace {
// Turns down each child with -1, so content parsed into it meets a block that accepts nothing.
class RefusingBlock : public ScrollBox {
public:
    explicit RefusingBlock(VekKIVEngine* engine) : ScrollBox(engine) {}
    int32_t AddChild(VekUCNode*) override { return -1; }
    void Releasei() override { delete this; }
};
}  // namespace

int32_t RefusingBlockProbe::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    BlockRow* row = BlockRow::Create(GetPage()->uiEngine.Get());
    // The row joins the view before the content is parsed, so that the content lands in it;
    // EndBlock follows once parsing is done.
    GetView()->NewRow(row);
    row->AddChild(new RefusingBlock(GetPage()->uiEngine.Get()));
    // Copied because GetInnerContent cuts the markup down in place and the parameter is const.
    Markup inner = markup;
    GetInnerContent(inner);
    ParseContent(inner);
    row->EndBlock();
    return 0;
}

PageWorld::PageWorld(int32_t bitsPerPixel) : ui(240, 320, bitsPerPixel) {
    ui.AddPageSkin();
    ui.AddFormSkin();
    BrowserPlugIn::RegisterTagClasses(registry);
    const std::pair<const char16_t*, ElementFactory> probes[] = {
        {u"input", ContainerProbe::Create}, {u"refuse", RefusingBlockProbe::Create}, {u"span", ProbeElement::Create},
    };
    // Runs after the real tag classes are registered, so a probe fills a name only where none
    // exists.
    for (const auto& [name, factory] : probes) RegisterProbeIfMissing(registry, name, factory);
    host.registry = &registry;
    page.hostEngine = &host;
    page.uiEngine.Set(ui.engine);
    page.owner = &owner;
    page.baseUrl = u"http://h/";
}

PageWorld::~PageWorld() {
    if (root) root->Release();
}

PageView* PageWorld::Load(const std::string& markup, const std::string& url) {
    page.request.url = Z(url);
    root = PageBuilder::Build(&registry, Z(markup), page, &listener);
    if (!root) return nullptr;
    view = static_cast<PageView*>(root->GetNode());
    return view;
}

std::string PageWorld::Layout() const { return VekUCNodeDump::Tree(view); }

namespace {
void CollectLabels(VekUCNode* node, std::vector<TextLabel*>& out) {
    // Depth first, each label before its own descendants, which gives tree order.
    for (VekUCNode* c = node->GetFirstChild(); c; c = c->GetNext()) {
        if (auto* label = dynamic_cast<TextLabel*>(c)) out.push_back(label);
        CollectLabels(c, out);
    }
}
}  // namespace

std::vector<TextLabel*> PageWorld::Labels() const {
    std::vector<TextLabel*> labels;
    if (view) CollectLabels(view, labels);
    return labels;
}

Element* PageWorld::Find(const std::string& name) { return root->FindFirstByName(Z(name)); }
