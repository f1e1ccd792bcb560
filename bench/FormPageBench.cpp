// A page of n links and n / 4 form fields of every kind: building and laying
// it out, walking the focus through every entry with "next", and one
// submission. Each should grow linearly with n (no search of the tree per
// field or per focus step).
#include <benchmark/benchmark.h>

#include <string>

#include "core/BrowserPlugIn.h"
#include "core/host/EventCodes.h"
#include "document/PageBuilder.h"
#include "document/PageContext.h"
#include "support/UiWorld.h"
#include "tests/support/ProbeElements.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekUCMessages.h"
#include "view/PageView.h"

namespace {

// Every fourth link is followed by a field, and i / 4 picks its kind in turn: link 0 gets a text
// field, link 4 a password, link 28 a button, and link 32 a text field again. So 500 links bring
// 125 fields. The radio buttons share the name r and differ only in value.
std::string GeneratePage(int64_t links) {
    const char* fields[] = {
        "<input type=text name=t%d value=v></input>",  "<input type=password name=p%d></input>",
        "<input type=checkbox name=c%d checked></input>", "<input type=radio name=r value=%d></input>",
        "<input type=hidden name=h%d value=x></input>", "<select name=s%d><option value=a>A</option></select>",
        "<textarea name=a%d>text</textarea>",          "<input type=button name=b%d></input>",
    };
    std::string page = "<html><body><form method=post action=s>";
    for (int64_t i = 0; i < links; ++i) {
        page += "<a href=\"p" + std::to_string(i) + ".html\">link " + std::to_string(i) + "</a> ";
        if (i % 4 == 0) {
            char field[128];
            // Each format holds exactly one %d, which takes the link's number and keeps the other
            // fields' names distinct.
            snprintf(field, sizeof field, fields[(i / 4) % std::size(fields)], int(i));
            page += field;
        }
    }
    return page + "<input type=submit name=go></input></form></body></html>";
}

// Holds what a build needs. The page points to the host and the host to the registry, so a World
// has to outlive the root built from it.
struct World {
    World() {
        ui.AddPageSkin();
        ui.AddFormSkin();
        BrowserPlugIn::RegisterTagClasses(registry);
        host.registry = &registry;
        page.hostEngine = &host;
        page.uiEngine.Set(ui.engine);
        page.baseUrl = u"http://example.com/";
    }
    UiWorld ui{240, 320};
    TagRegistry registry;
    ProbeEngine host;
    PageContext page;
};

void BuildAndLayout(benchmark::State& state) {
    World w;
    ZelString text = ZelString::FromUtf8String(GeneratePage(state.range(0)));
    for (auto _ : state) {
        Element* root = PageBuilder::Build(&w.registry, text, w.page, nullptr);
        // Releasing the tree is kept out of the time, which covers the build and layout alone.
        state.PauseTiming();
        root->Release();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void WalkFocusAndSubmit(benchmark::State& state) {
    World w;
    ZelString text = ZelString::FromUtf8String(GeneratePage(state.range(0)));
    Element* root = PageBuilder::Build(&w.registry, text, w.page, nullptr);
    auto* view = static_cast<PageView*>(root->GetNode());
    for (auto _ : state) {
        // Each iteration starts again at the first entry, so count - 1 presses reach the last:
        // with 5 entries, 4 presses go from index 0 to 4.
        view->SetFocusIndex(0);
        for (int32_t i = 1; i < view->GetFocusCount(); ++i) view->SendMsg(MSG_KEY_DOWN, KEY_NEXT, 0);
        // The submit button is the last entry.
        view->SendMsg(MSG_KEY_DOWN, KEY_SELECT, 0);
        view->SendMsg(MSG_KEY_UP, KEY_SELECT, 0);
    }
    state.SetComplexityN(state.range(0));
    root->Release();
}

}  // namespace

// Complexity() without an argument fits the best matching curve instead of assuming a linear one,
// so growth faster than n shows in the result.
BENCHMARK(BuildAndLayout)->RangeMultiplier(2)->Range(500, 2000)->Complexity();
BENCHMARK(WalkFocusAndSubmit)->RangeMultiplier(2)->Range(500, 2000)->Complexity();

BENCHMARK_MAIN();
