// Building a page from its text: the html root parses generated pages of
// about 64 KB, 1 MB and 4 MB (mostly text runs, with headings, links,
// preformatted blocks and references) into a page view of text labels and
// lays it out, with the bitmap font or with DejaVu Sans at 14 px, whose
// advances differ from character to character. The time per byte should not
// grow with the size.
#include <benchmark/benchmark.h>

#include <string>

#include "core/BrowserPlugIn.h"
#include "document/PageContext.h"
#include "document/PageBuilder.h"
#include "support/UiWorld.h"
#include "tests/support/ProbeElements.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekKIVFrame.h"
#include "view/PageView.h"
#include "zelcore/ZelFreeTypeFont.h"
#include "zelcore/ZelRef.h"

namespace {

std::string GeneratePage(size_t size) {
    const char* blocks[] = {
        "<h1>A heading of the page</h1>\n",
        "<p>Plain words of a paragraph that runs over several lines of the screen, with &amp; and &lt;tags&gt; "
        "written out, and <a href=\"next.html?a=1\">a link in the middle of it</a> before the text goes on to the "
        "end of the paragraph.</p>\n",
        "<pre>\n  preformatted   text\n  kept as it is</pre>\n",
        "<h2>A smaller heading</h2>\n",
        "Text straight in the body, <b>bold</b> words and more words until the line is full and wraps.\n",
    };
    std::string page = "<html><head><title>Bench</title></head><body lmargin=4 rmargin=4>\n";
    for (size_t i = 0; page.size() < size; ++i) page += blocks[i % std::size(blocks)];
    return page + "</body></html>";
}

void Build(benchmark::State& state, bool outlineFont) {
    UiWorld ui(240, 320);
    ui.AddPageSkin();
    ZelRef<ZelFont> outline;
    if (outlineFont) {
        outline = ZelRef<ZelFont>::Adopt(ZelFreeTypeFont::Create(ZelFreeTypeFont::kDejaVuSans, 14));
        if (!outline) {
            state.SkipWithError("no DejaVu Sans");
            return;
        }
        for (int32_t key : {8011, 8012, 8013}) ui.engine->FindFrameByKey(key)->fonts[0].Set(outline.Get());
    }
    TagRegistry registry;
    BrowserPlugIn::RegisterTagClasses(registry);
    for (const char16_t* name : {u"p", u"a", u"b"}) RegisterProbeIfMissing(registry, name, ContainerProbe::Create);
    ProbeEngine host;
    host.registry = &registry;
    PageContext page;
    page.hostEngine = &host;
    page.uiEngine.Set(ui.engine);
    page.baseUrl = u"http://example.com/dir/";

    std::string bytes = GeneratePage(size_t(state.range(0)));
    ZelString text;
    text.FromUtf8(bytes.data(), int32_t(bytes.size()));
    for (auto _ : state) {
        Element* root = PageBuilder::Build(&registry, text, page, nullptr);
        state.PauseTiming();
        root->Release();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BuildPage(benchmark::State& state) { Build(state, false); }
void BuildPageOutlineFont(benchmark::State& state) { Build(state, true); }

}  // namespace

BENCHMARK(BuildPage)->Arg(64 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildPageOutlineFont)->Arg(64 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
