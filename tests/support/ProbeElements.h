#pragma once
#include <cstdint>
#include <utility>

#include "core/host/EventCodes.h"
#include "core/host/HostUi.h"
#include "core/host/ServiceKeys.h"
#include "core/host/ZelEngine.h"
#include "document/Element.h"
#include "document/Markup.h"
#include "document/TagRegistry.h"

// Stand-ins for the tag classes, for tests, benchmarks and fuzz targets that
// parse markup before (or without) the real classes.

// Reads its attributes and parses its content, as most tag classes do.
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

// Takes its text as the text element does: the content with variables
// expanded and references decoded (once more, for a text run).
class TextProbe : public Element {
public:
    static Element* Create() { return new TextProbe(); }

    int32_t ParseTag(const Markup& markup) override {
        Element::ParseTag(markup);
        SetKind(KIND_PRE);
        Markup inner = markup;
        GetInnerContent(inner);
        ZelString text = inner.ToString();
        ExpandVariables(text);
        DecodeEntities(text);
        EditRare(RareField::kText) = std::move(text);
        return 0;
    }
};

// A host engine that answers SVC_TAG_REGISTRY with the registry it is given
// (or none), SVC_HOST_UI with the dialogs it is given (or none), and counts
// the questions.
class ProbeEngine : public ZelEngine {
public:
    TagRegistry* registry = nullptr;
    HostUi* ui = nullptr;
    int queries = 0;

    uint32_t GetVersion() override { return 1; }
    int32_t GetIniPath(ZelString& out) override {
        out.Clear();
        return 0;
    }
    void* QueryObject(const ObjectId* key) override {
        ++queries;
        if (*key == SVC_HOST_UI) return ui;
        return *key == SVC_TAG_REGISTRY ? registry : nullptr;
    }
};

inline void RegisterProbe(TagRegistry& registry, const ZelString& name, ElementFactory factory,
                          ObjectId id = ObjectId()) {
    TagCreator c;
    c.id = id;
    c.name = name;
    c.factory = factory;
    registry.RegisterTag(c);
}

// Registers the probe only for a name that no class has taken yet: a probe
// stands in for a tag class until the class lands, and then the class is
// the one used.
inline void RegisterProbeIfMissing(TagRegistry& registry, const ZelString& name, ElementFactory factory) {
    for (const TagCreatorList* list : {&registry.GetTags(), &registry.GetDocumentTypes()}) {
        for (int32_t i = 0; i < list->GetCount(); ++i)
            if (list->GetAt(i).name == name) return;
    }
    RegisterProbe(registry, name, factory);
}
