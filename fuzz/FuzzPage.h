#pragma once
#include <cstdint>
#include <string>

#include "core/UiMessageListener.h"
#include "document/TagRegistry.h"
#include "support/UiWorld.h"
#include "tests/support/ProbeElements.h"

class Element;
struct PageContext;

// The world the page targets build their pages in: the tests' UI world
// with the page skin, the plug-in's tag classes and a probe host that hands
// them out. It takes every event the page sends and answers none.
class FuzzPage : public UiMessageListener {
public:
    FuzzPage();

    // Points context at the world, its page at url under http://h/d/.
    void Prepare(PageContext& context, const char16_t* url);
    // The root of markup (UTF-8) built in context, or null.
    Element* Build(const std::string& markup, PageContext& context);
    // Lays the root's view out width pixels wide; then, rounds times, tabs
    // to the next entry, presses the select key (with select) and the down
    // key (with down); draws.
    void WorkView(Element* root, int32_t width, int32_t rounds, bool select, bool down);

    int32_t OnUiMessage(uint32_t, void*) override { return 0; }

    UiWorld ui{120, 160};
    TagRegistry registry;
    ProbeEngine host;
};
