#pragma once
#include <cstdint>
#include <vector>

#include "core/host/EventCodes.h"
#include "core/host/ServiceKeys.h"
#include "core/host/ZelEngine.h"
#include "document/Element.h"
#include "document/Markup.h"
#include "document/TagRegistry.h"
#include "view/TextClickListener.h"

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
        SetText(text);
        return 0;
    }
};

// Stands in for the link element: kind 5 (6 for "#name", whose "#" goes),
// the node its text gives it, and on a release its href sent up as a copy
// (the root fills references in what it is given).
class LinkProbe : public ContainerProbe, public TextClickListener {
public:
    static Element* Create() { return new LinkProbe(); }

    std::vector<int32_t> clicks;
    VekUCNode* node = nullptr;

    int32_t ParseTag(const Markup& markup) override {
        Element::ParseTag(markup);
        SetKind(KIND_LINK);
        if (!m_href.IsEmpty() && *m_href.GetAt(0) == u'#') {
            m_href = m_href.Mid(1, ZelString::kRest);
            SetKind(KIND_LINK_LOCAL);
        }
        Markup inner = markup;
        GetInnerContent(inner);
        return ParseContent(inner);
    }
    VekUCNode* GetNode() override { return node; }
    void SetNode(VekUCNode* n) override { node = n; }
    int32_t OnTextClick(int32_t, int32_t state) override {
        clicks.push_back(state);
        if (state == 1 && !m_href.IsEmpty()) {
            ZelString url = m_href;
            SendEvent(EVT_NAVIGATE_URL, &url);
        }
        return 0;
    }
};

// A paragraph as text sees it: kind 11 with its own attributes.
class ParagraphProbe : public ContainerProbe {
public:
    static Element* Create() { return new ParagraphProbe(); }

    int32_t ParseTag(const Markup& markup) override {
        SetKind(KIND_P);
        return ContainerProbe::ParseTag(markup);
    }
};

// A host engine that answers SVC_TAG_REGISTRY with the registry it is given
// (or none) and counts the questions.
class ProbeEngine : public ZelEngine {
public:
    TagRegistry* registry = nullptr;
    int queries = 0;

    uint32_t GetVersion() override { return 1; }
    int32_t GetIniPath(ZelString& out) override {
        out.Clear();
        return 0;
    }
    void* QueryObject(const ObjectId* key) override {
        ++queries;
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
