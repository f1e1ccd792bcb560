// Parsing the robustness tests' pages at growing sizes: nesting far beyond
// the limit, tags that are never closed, and many different unclosed names
// before as many end tags that match none. Each should take time in
// proportion to its size; the complexity line of each shows it.
#include <benchmark/benchmark.h>

#include <string>

#include "document/PageContext.h"
#include "document/MarkupBuffer.h"
#include "tests/support/ProbeElements.h"
#include "tests/support/TestSupport.h"

namespace {

void Parse(benchmark::State& state, const std::string& bytes) {
    TagRegistry registry;
    for (const char16_t* name : {u"p", u"br"}) RegisterProbe(registry, name, ContainerProbe::Create);
    ProbeEngine engine;
    engine.registry = &registry;
    ZelString text;
    text.FromUtf8(bytes.data(), int32_t(bytes.size()));
    PageContext page;
    page.hostEngine = &engine;
    for (auto _ : state) {
        Element* root = ContainerProbe::Create();
        root->Init(&page, nullptr);
        root->ParseContent(MarkupBuffer(text));
        state.PauseTiming();
        root->DestroyChildren();
        root->Release();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void DeepNesting(benchmark::State& state) {
    Parse(state, Repeat("<p>", state.range(0)) + "x" + Repeat("</p>", state.range(0)));
}

void UnclosedTags(benchmark::State& state) { Parse(state, Repeat("<br>", state.range(0))); }

void UnclosedNamesBeforeEndTags(benchmark::State& state) {
    std::string page;
    for (int64_t i = 0; i < state.range(0); ++i) page += "<t" + std::to_string(i) + ">";
    Parse(state, page + Repeat("</z>", state.range(0)) + "end");
}

}  // namespace

BENCHMARK(DeepNesting)->RangeMultiplier(4)->Range(1 << 12, 1 << 18)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(UnclosedTags)->RangeMultiplier(4)->Range(1 << 12, 1 << 18)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(UnclosedNamesBeforeEndTags)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
