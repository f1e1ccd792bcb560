// Building and laying out a table page: 500, 1,000 and 2,000 rows of 8
// cells, each with a short text, through the html root into a page view of
// bitmap-font labels. The time per row should not grow with the rows: a
// cell is placed without a walk of the rows before it.
#include <benchmark/benchmark.h>

#include <string>

#include "core/BrowserPlugIn.h"
#include "document/PageBuilder.h"
#include "document/PageContext.h"
#include "support/FixedOwner.h"
#include "support/UiWorld.h"
#include "tests/support/ProbeElements.h"
#include "vekstdui/VekKIVEngine.h"
#include "view/PageView.h"

namespace {

std::string TablePage(int64_t rows) {
    std::string page = "<html><body><table border=1 cellpadding=1 colwidth=\"12%,12%,12%,12%,12%,12%,12%,12%\">\n";
    for (int64_t r = 0; r < rows; ++r) {
        page += "<tr>";
        for (int c = 0; c < 8; ++c) {
            page += c == 0 && r % 50 == 0 ? "<td rowspan=3 bgcolor=#e0e0e0>" : "<td>";
            page += 'r';
            page += std::to_string(r);
            page += "</td>";
        }
        page += "</tr>\n";
    }
    return page + "</table></body></html>";
}

void BuildTable(benchmark::State& state) {
    UiWorld ui(240, 320);
    ui.AddPageSkin();
    TagRegistry registry;
    BrowserPlugIn::RegisterTagClasses(registry);
    ProbeEngine host;
    host.registry = &registry;
    FixedOwner owner(240, 320, 1);
    PageContext page;
    page.hostEngine = &host;
    page.uiEngine.Set(ui.engine);
    page.owner = &owner;
    page.baseUrl = u"http://example.com/dir/";

    std::string bytes = TablePage(state.range(0));
    ZelString text;
    text.FromUtf8(bytes.data(), int32_t(bytes.size()));
    for (auto _ : state) {
        Element* root = PageBuilder::Build(&registry, text, page, nullptr);
        state.PauseTiming();
        root->Release();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
    state.SetLabel("items are rows");
}

}  // namespace

BENCHMARK(BuildTable)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
