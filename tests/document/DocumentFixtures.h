#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/UiMessageListener.h"
#include "document/PageContext.h"
#include "document/Element.h"
#include "document/Markup.h"
#include "document/MarkupBuffer.h"
#include "document/TagRegistry.h"
#include "view/PageView.h"
#include "vekstdui/VekKIVEngine.h"
#include "support/ProbeElements.h"
#include "support/TestSupport.h"

// A page handler that records every event and answers EVT_GET_VARIABLE from
// its tables: a one-item list [name] gets the value appended, a two-item
// list [content, key] gets item 0 replaced by the markup for the key.
class RecordingListener : public UiMessageListener {
public:
    struct Event {
        uint32_t code;
        void* arg;
        std::vector<std::string> items;  // the list or the string passed (as sent, or as answered for URLs)
    };
    std::vector<Event> events;
    std::map<std::string, std::string> variables;
    std::map<std::string, std::string> dynas;
    bool emptyLists = false;  // answers by emptying the list
    std::function<void(uint32_t code)> onEvent;

    int32_t OnUiMessage(uint32_t code, void* arg) override;
    std::vector<std::string> Names(uint32_t code) const;
};

// A container probe that records the calls it gets.
class ProbeElement : public ContainerProbe {
public:
    static Element* Create() { return new ProbeElement(); }
    static ProbeElement* CreateProbe(const char16_t* name = u"") {
        auto* e = new ProbeElement();
        e->SetName(name);
        return e;
    }
    static int alive;  // probes not yet deleted

    ProbeElement() { ++alive; }
    ~ProbeElement() override { --alive; }

    VekUCNode* node = nullptr;  // what GetNode answers

    // The view a root gets from its own class; children take it at Init.
    void UseView(PageView* view) { SetView(view); }
    VekUCNode* GetNode() override { return node; }

    int ticks = 0;
    int stops = 0;
    int32_t broadcastAnswer = 0;
    std::function<void()> onTick;
    std::function<void()> onStop;

    int32_t Tick() override;
    void Stop() override;
    int32_t Broadcast(uint32_t code, void* arg) override;
};

// A text probe that keeps the markup it was given.
class PreProbe : public TextProbe {
public:
    static Element* Create() { return new PreProbe(); }
    std::string markup;

    int32_t ParseTag(const Markup& markup) override;
};

// A probe element that keeps its content unparsed (like an element without
// content).
class LeafProbe : public Element {
public:
    static Element* Create() { return new LeafProbe(); }
};

// A page: a registry with probes for the names given, an engine, a
// recording handler on the root, and a dump of what was parsed.
class PageFixture {
public:
    PageContext page;
    ProbeEngine engine;
    TagRegistry registry;
    RecordingListener listener;
    ProbeElement* root;

    explicit PageFixture(std::vector<std::string> tags = {"p", "td", "table", "tr", "br", "a", "span", "b"});
    ~PageFixture();

    // Parses markup as the content of the root and dumps its children.
    std::string Parse(const std::string& markup);
    void Register(const std::string& name, ElementFactory factory, ObjectId id = ObjectId());
};

// Children of e, as `tag#name[children]` for elements and the quoted text
// for text runs, separated by ", ".
std::string Dump(Element* e);
