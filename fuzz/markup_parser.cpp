// Parses arbitrary bytes as page content through a registry of probe
// elements, with a handler that answers variables and dynas, then walks and
// tears down the tree.
#include <cstddef>
#include <cstdint>

#include "browser/UiMessageListener.h"
#include "core/EventCodes.h"
#include "core/PageContext.h"
#include "core/ServiceKeys.h"
#include "core/ZelEngine.h"
#include "document/Element.h"
#include "document/Markup.h"
#include "document/MarkupBuffer.h"
#include "document/TagRegistry.h"
#include "zelcore/ZelStrings.h"

namespace {

class ContainerProbe : public Element {
public:
    static Element* Create() { return new ContainerProbe(); }
    int32_t ParseTag(const Markup& markup) override {
        Element::ParseTag(markup);
        Markup inner = markup;
        GetInnerContent(inner);
        return ParseContent(inner);
    }
};

class TextProbe : public Element {
public:
    static Element* Create() { return new TextProbe(); }
    int32_t ParseTag(const Markup& markup) override {
        Element::ParseTag(markup);
        Markup inner = markup;
        GetInnerContent(inner);
        ZelString text = inner.ToString();
        ExpandVariables(text);
        DecodeEntities(text);
        SetText(text);
        return 0;
    }
};

class Engine : public ZelEngine {
public:
    TagRegistry registry;
    Engine() {
        const char16_t* containers[] = {u"p", u"td", u"tr", u"table", u"a", u"b", u"body", u"html"};
        for (const char16_t* name : containers) Register(name, ContainerProbe::Create, ObjectId());
        Register(u"pre", TextProbe::Create, ObjectId(1, 1));
        Register(u"br", Element::Create, ObjectId(2, 2));
    }
    void Register(const char16_t* name, ElementFactory factory, ObjectId id) {
        TagCreator c;
        c.id = id;
        c.name = name;
        c.factory = factory;
        registry.RegisterTag(c);
    }
    uint32_t GetVersion() override { return 1; }
    int32_t GetIniPath(ZelString& out) override {
        out.Clear();
        return 0;
    }
    void* QueryObject(const ObjectId* key) override { return *key == SVC_TAG_REGISTRY ? &registry : nullptr; }
};

// Answers every variable with a short text and every dyna whose key starts
// with "m" with markup that holds another dyna (one the handler leaves
// unanswered, so that each input stays quick).
class Handler : public UiMessageListener {
public:
    int32_t OnUiMessage(uint32_t code, void* arg) override {
        if (code != EVT_GET_VARIABLE || !arg) return 0;
        auto* list = static_cast<ZelStrings*>(arg);
        if (list->GetCount() == 1) list->Add(ZelString(u"v&amp;[%=x%]"));
        else if (list->GetCount() == 2 && *list->GetAt(1)->GetAt(0) == u'm')
            *list->GetAt(0) = u"<p>in<dyna key=n>[%=v%]</dyna>";
        return 0;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Engine engine;
    Handler handler;
    PageContext page;
    page.hostEngine = &engine;
    page.baseUrl = u"http://h/d/";
    ZelString text;
    text.FromUtf8(reinterpret_cast<const char*>(data), int32_t(size));
    Element* root = ContainerProbe::Create();
    root->Init(&page, nullptr);
    root->SetHandler(&handler);
    root->ParseTag(MarkupBuffer(text));
    root->Tick();
    root->Broadcast(EVT_STOP, nullptr);
    PtrList list;
    root->CollectNamed(list, 0);
    root->DestroyChildren();
    root->Release();
    return 0;
}
