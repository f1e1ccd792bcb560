// Builds a deck from the input, a byte at a time (cards with and without
// ids and entry actions, links, anchors, dos, gos with post fields and
// references, onevents, fields, stray end tags), shows it, then switches
// between its cards by "#id", presses keys in each, draws and tears it down.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/host/EventCodes.h"
#include "document/Element.h"
#include "document/PageContext.h"
#include "fuzz/FuzzMarkup.h"
#include "fuzz/FuzzPage.h"
#include "support/FixedOwner.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekUCMessages.h"
#include "zelcore/ZelString.h"

namespace {

// One World serves the whole process: it is built on the first input and kept, so the skin is
// added once. The owner lives here too, because each page's context only points to it.
struct World : FuzzPage {
    World() { ui.AddFormSkin(); }
    FixedOwner owner{120, 160, 3};
};

class DeckMarkup : public FuzzMarkup {
public:
    using FuzzMarkup::FuzzMarkup;

private:
    // Six names, c0 to c5: a Next() of 14 gives "c2". The range is small so that links often hit a
    // card that exists, and the loop over cards below covers the same six.
    std::string Id() { return "c" + std::to_string(Next() % 6); }
    void Piece(uint8_t byte, std::string& out) override {
        // The low four bits choose the piece: 0x23 is 35, and 35 % 16 = 3 gives a link. Only 15
        // reaches the default, so the raw bytes added are ones like '/' (0x2F) and '?' (0x3F).
        switch (byte % 16) {
            case 0: out += "<card id=" + Id() + " title=T>"; break;
            case 1: out += "<card onenterforward=#" + Id() + ">"; break;
            case 2: out += "</card>"; break;
            case 3: out += "<a href=#" + Id() + ">to</a>"; break;
            case 4: out += "<anchor>go<go href=#" + Id() + "/></anchor>"; break;
            case 5: out += "<do label=\"D\"\"x\"><go href=\"#" + Id() + "\"/></do>"; break;
            // The go is left open, so that later pieces can put more fields into it or end it.
            case 6: out += "<go href=\"u?q#f\" method=post><postfield name=n value=\"$(f:e)\"/>"; break;
            case 7: out += "<postfield name=" + Id() + " value=$" + Id() + "/>"; break;
            case 8: out += "</go>"; break;
            case 9: out += "<onevent type=onenterforward><go href=#" + Id() + "/></onevent>"; break;
            case 10: out += "<input type=text name=f value=v></input>"; break;
            case 11: out += "<p>words and more words</p>"; break;
            case 12: out += "<card onenterforward=http://h/x>"; break;
            case 13: out += "<do><anchor>"; break;
            // Closes do before anchor, the wrong way round after the piece above, and ends an
            // onevent that may never have begun.
            case 14: out += "</do></anchor></onevent>"; break;
            default: out += std::string(1, char(byte)); break;
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World* world = new World();
    PageContext context;
    world->Prepare(context, u"http://h/d/deck.wml#c1");
    context.owner = &world->owner;
    Element* root = world->Build(DeckMarkup(data, size).Build("<wml>", "</wml>"), context);
    if (!root) return 0;
    // Each id is tried whether or not the deck has such a card. The root is released only after
    // the last card and the drawing.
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
