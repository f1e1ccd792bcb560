// Filling the "$" references of a link URL on the html root: a page of n
// named fields and a URL that names every one of them. The time per
// reference should stay near flat as n grows (only the caches tell).
#include <benchmark/benchmark.h>

#include <string>

#include "core/BrowserPlugIn.h"
#include "document/PageContext.h"
#include "core/host/EventCodes.h"
#include "document/PageBuilder.h"
#include "tests/support/ProbeElements.h"

namespace {

void FillReferences(benchmark::State& state) {
    TagRegistry registry;
    BrowserPlugIn::RegisterTagClasses(registry);
    RegisterProbe(registry, u"field", Element::Create);
    ProbeEngine host;
    host.registry = &registry;
    PageContext page;
    page.hostEngine = &host;
    page.baseUrl = u"http://example.com/";

    const int64_t n = state.range(0);
    std::string markup = "<html><body>", href = "s?";
    for (int64_t i = 0; i < n; ++i) {
        std::string id = std::to_string(i);
        markup += "<field name=f" + id + " value=v" + id + "></field>";
        href += "a=$f" + id + "&";
    }
    markup += "</body></html>";
    ZelString text, link;
    text.FromUtf8(markup.data(), int32_t(markup.size()));
    link.FromUtf8(href.data(), int32_t(href.size()));
    Element* root = PageBuilder::Build(&registry, text, page, nullptr);
    for (auto _ : state) {
        ZelString url(link);
        root->SendEvent(EVT_NAVIGATE_URL, &url);
        benchmark::DoNotOptimize(url.GetLength());
    }
    root->Release();
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}

}  // namespace

BENCHMARK(FillReferences)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
