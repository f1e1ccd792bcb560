// The cache index at 1,000 and 10,000 entries: loading the index file, a
// lookup that touches every entry, adding as many new files to a full
// catalogue (each add trims) and saving the index. Each must cost the same
// per entry at both sizes: no index rewrite and no sort per change.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "net/CacheCatalog.h"
#include "net/CacheFileName.h"
#include "net/CacheIndex.h"
#include "tests/net/IndexFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestSupport.h"
#include "zelcore/ZelRef.h"

namespace {

// A cache folder holding n files recorded in its index on older days, and
// n more files written but not yet recorded.
class Folder {
public:
    explicit Folder(int32_t n) {
        IndexFile f;
        f.Int(n);
        for (int32_t i = 0; i < n; ++i) {
            std::u16string url = Url("old", i);
            int32_t size = 100 + i % 50;
            f.Record(url, size, {2020, 1, 1, 3, 0, 0, 0}, {2024, 4, 1 + i % 28, 0, 12, 0, 0});
            Put(url, size);
            m_total += size;
            m_new.push_back(Z(ToUtf8String(Url("new", i))));
            Put(Url("new", i), size);
        }
        m_index = f.Bytes();
        Reset();
    }

    // The index file as it was made.
    void Reset() const { m_dir.Write("VekCatch.DAT", m_index); }
    ZelString Path() const { return m_dir.Path(); }
    ZelString IndexPath() const { return m_dir.Path("VekCatch.DAT"); }
    int32_t Total() const { return m_total; }
    const std::vector<ZelString>& NewUrls() const { return m_new; }
    static ZelString OldUrl(int32_t i) { return Z(ToUtf8String(Url("old", i))); }

private:
    static std::u16string Url(const char* kind, int32_t i) {
        std::string s = std::string("http://bench.example/") + kind + "/item" + std::to_string(i) + ".gif";
        return std::u16string(s.begin(), s.end());
    }
    static std::string ToUtf8String(const std::u16string& s) { return std::string(s.begin(), s.end()); }
    void Put(const std::u16string& url, int32_t size) const {
        m_dir.Write(ToUtf8(CacheFileName(Z(ToUtf8String(url)))), std::string(size_t(size), 'x'));
    }

    TempFolder m_dir;
    std::string m_index;
    std::vector<ZelString> m_new;
    int32_t m_total = 0;
};

void Load(benchmark::State& state) {
    Folder folder(int32_t(state.range(0)));
    CacheIndex index;
    for (auto _ : state) benchmark::DoNotOptimize(index.Load(folder.IndexPath()));
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
    state.SetComplexityN(state.range(0));
}

void LookupAndTouch(benchmark::State& state) {
    int32_t n = int32_t(state.range(0));
    Folder folder(n);
    ZelRef<CacheCatalog> cat = ZelRef<CacheCatalog>::Adopt(CacheCatalog::Create(CacheCatalog::kResponses));
    cat->Open(folder.Path(), 1 << 30);
    CacheEntry entry;
    for (auto _ : state)
        for (int32_t i = 0; i < n; ++i) benchmark::DoNotOptimize(cat->Lookup(Folder::OldUrl(i), entry, 1));
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
    state.SetComplexityN(n);
}

void AddWithTrim(benchmark::State& state) {
    int32_t n = int32_t(state.range(0));
    Folder folder(n);
    ZelRef<CacheCatalog> cat = ZelRef<CacheCatalog>::Adopt(CacheCatalog::Create(CacheCatalog::kResponses));
    const ZELDATETIME date = {2023, 3, 3, 5, 3, 3, 3};
    for (auto _ : state) {
        state.PauseTiming();
        folder.Reset();
        cat->Open(folder.Path(), folder.Total());  // full: every add evicts
        state.ResumeTiming();
        for (const ZelString& url : folder.NewUrls()) benchmark::DoNotOptimize(cat->Add(url, date));
        state.PauseTiming();
        cat->Close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
    state.SetComplexityN(n);
}

void Save(benchmark::State& state) {
    Folder folder(int32_t(state.range(0)));
    CacheIndex index;
    index.Load(folder.IndexPath());
    ZelString out = folder.Path() * u"saved.DAT";
    for (auto _ : state) benchmark::DoNotOptimize(index.Save(out));
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(Load)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
BENCHMARK(LookupAndTouch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
BENCHMARK(AddWithTrim)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
BENCHMARK(Save)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
BENCHMARK_MAIN();
