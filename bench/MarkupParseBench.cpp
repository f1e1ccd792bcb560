// Parsing generated pages of about 64 KB, 1 MB and 8 MB (text with character
// references and line breaks, nested tables and paragraphs, links, unclosed
// and unknown tags, comments) through a registry of probe elements, and the
// parse's look-ups of element ends alone on the same pages.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/Markup.h"
#include "document/MarkupBuffer.h"
#include "document/PageContext.h"
#include "tests/support/ProbeElements.h"
#include "zelcore/ZelNarrowText.h"
#include "zelcore/ZelTextUtil.h"

namespace {

std::string GeneratePage(size_t size) {
    const char* blocks[] = {
        "<p align=center>Plain words &amp; more words, a &lt;tag&gt; written out, &copy; 2024&nbsp;and\r\n"
        "a second line of text.</p>\n",
        "<table border=1><tr><td>one</td><td><b>two</b> &#169; &#x41;</td></tr>"
        "<tr><td><table><tr><td>inner &deg; cell</td></tr></table></td><td>x</td></tr></table>\n",
        "<a href=\"page.html?a=1&amp;b=2\" title='link title'>a link</a> between <br> lines <br/>\n",
        "<font color=red>unknown tag <i>inside</i></font> and <img src=pic.gif width=10/> tail\n",
        "<!-- a comment --><span name=s>some <b>bold</b> and more text here</span>\n",
        "<p>paragraph without end <p>another &quot;quoted&quot; one</p>\n",
    };
    std::string page = "<html><body>\n";
    for (size_t i = 0; page.size() < size; ++i) page += blocks[i % std::size(blocks)];
    return page + "</body></html>";
}

const char16_t* const kClassNames[] = {u"body", u"p", u"table", u"tr", u"td", u"a", u"br", u"img", u"b", u"span"};

ZelString GeneratedText(size_t size) {
    std::string bytes = GeneratePage(size);
    ZelString text;
    text.FromUtf8(bytes.data(), int32_t(bytes.size()));
    return text;
}

void ParsePage(benchmark::State& state) {
    TagRegistry registry;
    for (const char16_t* name : kClassNames) RegisterProbe(registry, name, ContainerProbe::Create);
    RegisterProbe(registry, u"pre", TextProbe::Create);
    ProbeEngine engine;
    engine.registry = &registry;

    std::string bytes = GeneratePage(size_t(state.range(0)));
    ZelString text;
    text.FromUtf8(bytes.data(), int32_t(bytes.size()));
    PageContext page;
    page.hostEngine = &engine;
    page.baseUrl = u"http://example.com/dir/";
    for (auto _ : state) {
        // A load hands its text over to the parse, which releases it when
        // done; the tree is released outside the timing.
        state.PauseTiming();
        ZelString source(text);
        state.ResumeTiming();
        Element* root = ContainerProbe::Create();
        root->Init(&page, nullptr);
        {
            MarkupBuffer buffer(std::move(source));
            root->ParseTag(buffer);
        }
        state.PauseTiming();
        root->DestroyChildren();
        root->Release();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// The end of every start tag with a class, asked in text order on a fresh
// buffer (so the tag index is built in each round) as the parse asks it.
void FindElementEnds(benchmark::State& state) {
    ZelString text = GeneratedText(size_t(state.range(0)));
    MarkupBuffer whole(text);
    std::vector<std::pair<int32_t, ZelString>> starts;
    for (int32_t i = Markup(whole).Find('<'); i >= 0; i = Markup(whole).Find('<', i + 1)) {
        for (const char16_t* name : kClassNames) {
            Markup rest = Markup(whole).Mid(i + 1);
            const std::string narrow = ZelNarrowText::Narrow(name, ZelTextUtil::Strlen(name));
            const int32_t n = int32_t(narrow.size());
            if (rest.StartsWith(narrow.c_str()) && (rest.At(n) == '>' || rest.At(n) == ' '))
                starts.emplace_back(i, ZelString(name));
        }
    }
    Element* element = ContainerProbe::Create();
    int64_t sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto buffer = std::make_unique<MarkupBuffer>(text);
        Markup page(*buffer);
        state.ResumeTiming();
        for (const auto& [at, name] : starts) sum += element->FindElementEnd(page.Mid(at), name);
        state.PauseTiming();
        buffer.reset();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(sum);
    element->Release();
    state.SetBytesProcessed(int64_t(state.iterations()) * text.GetLength());
    state.counters["ends"] = double(starts.size());
}

}  // namespace

BENCHMARK(ParsePage)->Arg(64 << 10)->Arg(1 << 20)->Arg(8 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(FindElementEnds)->Arg(1 << 20)->Arg(8 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
