// A deck of 200 cards of text: building it and showing the first card, and
// a switch to the last card, which shows a view already laid out (no parse
// of the deck).
#include <benchmark/benchmark.h>

#include <string>

#include "core/BrowserPlugIn.h"
#include "core/host/EventCodes.h"
#include "document/PageBuilder.h"
#include "document/PageContext.h"
#include "document/wml/WmlElement.h"
#include "support/FixedOwner.h"
#include "support/UiWorld.h"
#include "tests/support/ProbeElements.h"
#include "vekstdui/VekKIVEngine.h"

namespace {

// SwitchToLastCard spells the last id out as "#c199", so a change here must be made there too.
constexpr int kCards = 200;

// Ids run from c0 to c199. Each card holds 40 words and a link to the next one, and the last wraps
// round: (199 + 1) % 200 gives #c0.
std::string Deck() {
    std::string deck = "<wml>\n";
    for (int c = 0; c < kCards; ++c) {
        deck += "<card id=c" + std::to_string(c) + " title=\"Card " + std::to_string(c) + "\"><p>";
        for (int w = 0; w < 40; ++w) deck += "word" + std::to_string(w) + " ";
        deck += "<a href=#c" + std::to_string((c + 1) % kCards) + ">next</a></p></card>\n";
    }
    return deck + "</wml>";
}

// The page keeps the addresses of host and owner, so they are declared before it and outlive it,
// and a DeckWorld must not be copied or moved.
struct DeckWorld {
    DeckWorld() {
        ui.AddPageSkin();
        BrowserPlugIn::RegisterTagClasses(registry);
        host.registry = &registry;
        page.hostEngine = &host;
        page.uiEngine.Set(ui.engine);
        page.owner = &owner;
        page.baseUrl = u"http://example.com/dir/";
        std::string bytes = Deck();
        text.FromUtf8(bytes.data(), int32_t(bytes.size()));
    }
    UiWorld ui{240, 320};
    TagRegistry registry;
    ProbeEngine host;
    FixedOwner owner{240, 320, 1};
    PageContext page;
    ZelString text;
};

void BuildDeck(benchmark::State& state) {
    DeckWorld world;
    for (auto _ : state) {
        world.page.request.url = u"http://example.com/dir/deck.wml";
        Element* root = PageBuilder::Build(&world.registry, world.text, world.page, nullptr);
        // Only the build is timed; the tree is released with the clock stopped.
        state.PauseTiming();
        root->Release();
        state.ResumeTiming();
    }
    // Counts 200 items a round, so the reported rate is cards per second rather than decks.
    state.SetItemsProcessed(int64_t(state.iterations()) * kCards);
    state.SetLabel("items are cards");
}

void SwitchToLastCard(benchmark::State& state) {
    DeckWorld world;
    world.page.request.url = u"http://example.com/dir/deck.wml";
    // Built once, before the loop, so no round pays for parsing the deck.
    Element* root = PageBuilder::Build(&world.registry, world.text, world.page, nullptr);
    ZelString last(u"#c199"), first(u"#c0");
    for (auto _ : state) {
        root->SendEvent(EVT_NAVIGATE_URL, &last);
        // The way back to c0 is untimed, yet needed: without it every later round would ask for
        // the card already current.
        state.PauseTiming();
        root->SendEvent(EVT_NAVIGATE_URL, &first);
        state.ResumeTiming();
    }
    // Every round ends on c0, so index 0 is expected here.
    if (static_cast<WmlElement*>(root)->GetCurrentCard() != 0) state.SkipWithError("the switch did not happen");
    root->Release();
}

}  // namespace

BENCHMARK(BuildDeck)->Unit(benchmark::kMillisecond);
BENCHMARK(SwitchToLastCard)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
