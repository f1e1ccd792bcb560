/*
 * Runs the steps that table rows and cells have in common and looks after their background
 * pictures. ParseTag has the derived class make and send its node, parses the content, then calls
 * EndContent. LoadBackground keeps a reference to the picture in a shared side table, which Stop
 * uses to cancel the load and Free gives up.
 */
#include "document/tags/TablePartElement.h"

#include "document/Markup.h"
#include "document/PageContext.h"
#include "net/NetManager.h"
#include "vekstdui/VekKIVEngine.h"
#include "zelcore/ZelCanvas.h"

bool TablePartElement::IsInTable() const {
    for (Element* e = GetParent(); e; e = e->GetParent())
        if (e->GetKind() == KIND_TABLE) return true;
    return false;
}

int32_t TablePartElement::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    if (!IsInTable()) return 0;
    Markup inner = markup;
    GetInnerContent(inner);
    VekKIVEngine* engine = GetPage() ? GetPage()->uiEngine.Get() : nullptr;
    if (!GetView() || !engine) return ParseContent(inner);
    VekUCNode* node = AddNode(engine);
    // The table refused the node, and AddNode has already released it.
    if (!node) return 0;
    ParseContent(inner);
    EndContent(node);
    return 0;
}

void TablePartElement::LoadBackground(ZelImage* image, ZelString url) {
    // The host's answer is an image by URL; any other kind is only drawn.
    auto* loadable = dynamic_cast<LoadableImage*>(image);
    if (!loadable || !GetPage()) return;
    // Held before the load starts, so that Stop can reach it. The bit must change together with
    // the entry, since Background looks in the table only when it is set.
    ZelSideTable<ZelRef<LoadableImage>>::MakeIn(s_backgrounds, this).Set(loadable);
    m_derivedBit = 1;
    loadable->SetDownloader(GetPage()->manager.Get());
    ResolveUrl(url);
    ZelCanvas* canvas = GetPage()->uiEngine ? GetPage()->uiEngine->GetCanvas() : nullptr;
    loadable->Load(url, canvas ? canvas->GetBitsPerPixel() : 16, GetPage()->imageRequestFlags);
}

void TablePartElement::Stop() {
    if (LoadableImage* background = Background()) background->Cancel();
}

void TablePartElement::Free() {
    // Cancelling needs the reference that DropBackground gives up.
    Stop();
    DropBackground();
    Element::Free();
}

ZelSideTable<ZelRef<LoadableImage>>* TablePartElement::s_backgrounds = nullptr;

LoadableImage* TablePartElement::Background() const { return m_derivedBit ? s_backgrounds->Get(this).Get() : nullptr; }

void TablePartElement::DropBackground() {
    if (!m_derivedBit) return;
    // The node keeps the image after us and after the page's manager.
    Background()->SetDownloader(nullptr);
    ZelSideTable<ZelRef<LoadableImage>>::DropFrom(s_backgrounds, this);
    m_derivedBit = 0;
}
