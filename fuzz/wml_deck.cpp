// Builds a deck from the input, a byte at a time (cards with and without
// ids and entry actions, links, anchors, dos, gos with post fields and
// references, onevents, fields, stray end tags), shows it, then switches
// between its cards by "#id", presses keys in each, draws and tears it down.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/BrowserPlugIn.h"
#include "core/UiMessageListener.h"
#include "core/host/EventCodes.h"
#include "document/PageBuilder.h"
#include "document/PageContext.h"
#include "support/FixedOwner.h"
#include "support/UiWorld.h"
#include "tests/support/ProbeElements.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekUCMessages.h"

namespace {

struct World {
    World() {
        ui.AddPageSkin();
        ui.AddFormSkin();
        BrowserPlugIn::RegisterTagClasses(registry);
        host.registry = &registry;
    }
    UiWorld ui{120, 160};
    TagRegistry registry;
    ProbeEngine host;
    FixedOwner owner{120, 160, 3};
};

class Handler : public UiMessageListener {
public:
    int32_t OnUiMessage(uint32_t, void*) override { return 0; }
};

class DeckMarkup {
public:
    DeckMarkup(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    std::string Build() {
        std::string out = "<wml>";
        while (m_at < m_size) Piece(m_data[m_at++], out);
        return out + "</wml>";
    }

private:
    int Next() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::string Id() { return "c" + std::to_string(Next() % 6); }
    void Piece(uint8_t byte, std::string& out) {
        switch (byte % 16) {
            case 0: out += "<card id=" + Id() + " title=T>"; break;
            case 1: out += "<card onenterforward=#" + Id() + ">"; break;
            case 2: out += "</card>"; break;
            case 3: out += "<a href=#" + Id() + ">to</a>"; break;
            case 4: out += "<anchor>go<go href=#" + Id() + "/></anchor>"; break;
            case 5: out += "<do label=\"D\"\"x\"><go href=\"#" + Id() + "\"/></do>"; break;
            case 6: out += "<go href=\"u?q#f\" method=post><postfield name=n value=\"$(f:e)\"/>"; break;
            case 7: out += "<postfield name=" + Id() + " value=$" + Id() + "/>"; break;
            case 8: out += "</go>"; break;
            case 9: out += "<onevent type=onenterforward><go href=#" + Id() + "/></onevent>"; break;
            case 10: out += "<input type=text name=f value=v></input>"; break;
            case 11: out += "<p>words and more words</p>"; break;
            case 12: out += "<card onenterforward=http://h/x>"; break;
            case 13: out += "<do><anchor>"; break;
            case 14: out += "</do></anchor></onevent>"; break;
            default: out += std::string(1, char(byte)); break;
        }
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World* world = new World();
    std::string bytes = DeckMarkup(data, size).Build();
    ZelString page;
    page.FromUtf8(bytes.data(), int32_t(bytes.size()));
    PageContext context;
    context.hostEngine = &world->host;
    context.uiEngine.Set(world->ui.engine);
    context.owner = &world->owner;
    context.baseUrl = u"http://h/d/";
    context.request.url = u"http://h/d/deck.wml#c1";
    Handler handler;
    Element* root = PageBuilder::Build(&world->registry, page, context, &handler);
    if (!root) return 0;
    for (int32_t card = 0; card < 6; ++card) {
        ZelString target = ZelString(u"#c") + ZelString::FromUtf8String(std::to_string(card));
        root->SendEvent(EVT_NAVIGATE_URL, &target);
        world->ui.engine->HandleMsg(MSG_KEY_PRESS, KEY_NEXT, 0);
        world->ui.engine->HandleMsg(MSG_KEY_DOWN, KEY_SELECT, 0);
        world->ui.engine->HandleMsg(MSG_KEY_UP, KEY_SELECT, 0);
    }
    world->ui.engine->Render();
    root->Release();
    return 0;
}
