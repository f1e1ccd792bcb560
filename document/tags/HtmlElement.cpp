#include "document/tags/HtmlElement.h"

#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/UiMessageListener.h"
#include "core/host/EventCodes.h"
#include "document/PageContext.h"
#include "core/PageOwner.h"
#include "document/Markup.h"
#include "vekstdui/VekKIVEngine.h"
#include "view/PageView.h"

namespace {
// Style bits of the owning control.
constexpr int32_t kStyleVScrollBar = 1;
constexpr int32_t kStyleKeyScroll = 2;

// Names compare as ZelString's == compares them: up to the first NUL.
std::u16string_view View(const ZelString& text) { return text.GetBuffer(); }

// Names to the first element of each in tree order (null while none is found).
using FirstByName = std::unordered_map<std::u16string_view, Element*>;

// Visits element and its descendants in tree order, as FindByName does,
// filling in the first element of each name wanted.
void FindFirstOfEach(Element* element, FirstByName& first) {
    ZelString name = element->GetName();
    auto found = first.find(View(name));
    if (found != first.end() && !found->second) found->second = element;
    for (Element* child = element->GetFirstChild(); child; child = child->GetNext()) FindFirstOfEach(child, first);
}
}  // namespace

HtmlElement::HtmlElement() { m_kind = KIND_HTML; }

Element* HtmlElement::Create() { return new HtmlElement(); }

void HtmlElement::Free() {
    Stop();
    if (m_firstChild) m_firstChild->DestroySiblings();
    m_firstChild = nullptr;
    if (PageView* view = GetView()) {
        if (VekKIVEngine* engine = view->GetEngine()) engine->CloseForm(view);
        SetView(nullptr);
    }
}

VekUCNode* HtmlElement::GetNode() { return GetView(); }

int32_t HtmlElement::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    Stop();
    MakeView();
    if (PageContext* page = GetPage()) {
        page->pageBackgroundColor = page->defaultBackgroundColor;
        page->pageTextColor = page->defaultTextColor;
        page->pageLinkColor = page->defaultLinkColor;
    }
    Markup inner = markup;
    GetInnerContent(inner);
    ParseContent(inner);
    if (!GetView()) return 0;
    GetView()->Reflow();
    ShowFragment();
    GetView()->SetFocusIndex(GetPage()->request.focusIndex);
    return 0;
}

void HtmlElement::MakeView() {
    // Without the UI engine the page is parsed but nothing is shown.
    PageContext* page = GetPage();
    VekKIVEngine* engine = page ? page->uiEngine.Get() : nullptr;
    if (!engine) return;
    PageView* view = PageView::Create(engine);
    view->SetEnabled(1);
    view->SetVisible(1);
    PageOwner* owner = page->owner;
    int32_t style = owner ? owner->GetStyle() : 0;
    view->ShowVScrollBar((style & kStyleVScrollBar) ? 1 : 0);
    view->SetKeyScroll((style & kStyleKeyScroll) ? 1 : 0);
    // The engine keeps the shown view alive; the root keeps a plain pointer.
    engine->ShowForm(view);
    view->Release();
    SetView(view);
    if (owner) {
        ZelPoint pos, size;
        owner->GetPlacement(pos, size);
        view->SetPos(pos);
        view->SetSize(size);
    }
}

void HtmlElement::ShowFragment() {
    PageContext* page = GetPage();
    const ZelString& url = page->request.url;
    int32_t hash = url.ReverseFind(u"#");
    if (hash >= 0) page->fragment = url.Mid(hash + 1, ZelString::kRest);
    if (page->fragment.IsEmpty()) return;
    Element* found = FindFirstByName(page->fragment);
    if (!found) return;
    // Elements without a node (a mark) cannot be scrolled to.
    if (VekUCNode* node = found->GetNode()) GetView()->FocusNode(node);
}

int32_t HtmlElement::SendEvent(uint32_t code, void* arg) {
    if (code == EVT_NAVIGATE_REQUEST && !arg) return 0;
    AddRef();
    if (code == EVT_NAVIGATE_URL && arg) FillReferences(*static_cast<ZelString*>(arg));
    UiMessageListener* handler = GetHandler();
    int32_t result = handler ? handler->OnUiMessage(code, arg) : 0;
    Release();
    return result;
}

void HtmlElement::FillReferences(ZelString& url) {
    const char16_t* units = url.GetBuffer();
    const int32_t length = url.GetLength();
    struct Reference {
        int32_t dollar;
        int32_t end;
        ZelString name;
    };
    // One pass: the search for the next reference goes on after the one
    // found, so a value is never searched.
    std::vector<Reference> references;
    for (int32_t dollar = url.Find(u"$"); dollar >= 0;) {
        int32_t end = url.Find(u"&", dollar + 1);
        if (end < 0) end = length;
        ZelString name(units + dollar + 1, end - dollar - 1);
        int32_t n = name.GetLength();
        if (n >= 2 && units[dollar + 1] == u'(' && units[end - 1] == u')') name = name.Mid(1, n - 2);
        // The conversion after ":" has no effect.
        int32_t colon = name.Find(u":");
        if (colon >= 0) name = name.Left(colon);
        references.push_back({dollar, end, name});
        dollar = url.Find(u"$", end);
    }
    if (references.empty()) return;
    // One walk of the page finds the first element of every name referenced.
    FirstByName first;
    first.reserve(references.size());
    for (const Reference& reference : references) first.emplace(View(reference.name), nullptr);
    FindFirstOfEach(this, first);
    ZelString out;
    int32_t copied = 0;
    for (const Reference& reference : references) {
        out += ZelString(units + copied, reference.dollar - copied);
        if (Element* element = first[View(reference.name)]) out += UrlEncode(element->GetValue());
        copied = reference.end;
    }
    out += ZelString(units + copied, length - copied);
    url = static_cast<ZelString&&>(out);
}
