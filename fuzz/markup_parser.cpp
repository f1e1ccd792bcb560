// Parses arbitrary bytes as page content through a registry of probe
// elements, with a handler that answers variables and dynas, then walks and
// tears down the tree.
#include <cstddef>
#include <cstdint>

#include "core/UiMessageListener.h"
#include "core/host/EventCodes.h"
#include "document/PageContext.h"
#include "document/MarkupBuffer.h"
#include "tests/support/ProbeElements.h"
#include "vekstdui/VekKIVEngine.h"
#include "zelcore/ZelStrings.h"

namespace {

// The probes of the tests, a text probe under "pre" and a plain element
// under "br" (with ids for object tags).
class Registry : public TagRegistry {
public:
    Registry() {
        const char16_t* containers[] = {u"p", u"td", u"tr", u"table", u"a", u"b", u"body", u"html"};
        for (const char16_t* name : containers) RegisterProbe(*this, name, ContainerProbe::Create);
        RegisterProbe(*this, u"pre", TextProbe::Create, ObjectId(1, 1));
        RegisterProbe(*this, u"br", Element::Create, ObjectId(2, 2));
    }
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
    static Registry registry;
    ProbeEngine engine;
    engine.registry = &registry;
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
