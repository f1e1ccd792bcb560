// A 1 MB file from nginx on loopback through the host's HTTP transport
// (Open, then Poll until the completion), against the curl command fetching
// the same URL in the same run ("curl -s -o /dev/null", process start
// included). BM_TransportAgainstCurl times both in every iteration; its
// "ratio" counter is the transport's time over the curl command's, and
// "transfer_ratio" over curl's own time for the transfer alone.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/host/NetCodes.h"
#include "core/host/TransportListener.h"
#include "host/CurlHttpTransport.h"
#include "support/NginxServer.h"
#include "zelcore/ZelRef.h"
#include "CurlPeer.h"

namespace {

constexpr size_t kFileSize = 1 << 20;

class Sink : public TransportListener {
public:
    bool done = false;
    intptr_t size = -1;
    int32_t OnTransportEvent(int32_t code, intptr_t, intptr_t n) override {
        if (code == NET_COMPLETE) size = n;
        done = done || code == NET_COMPLETE || code == NET_FAILED || code == NET_CONNECTION_LOST;
        return 0;
    }
};

// The server for the whole run (stopped at exit), or null when nginx cannot start.
NginxServer* Server() {
    static NginxServer server;
    static bool started = [] {
        server.WriteFile("file.bin", std::string(kFileSize, 'b'));
        std::string error;
        return server.Start(error);
    }();
    return started ? &server : nullptr;
}

bool FetchWithTransport(const std::string& url) {
    Sink sink;
    auto transport = ZelRef<CurlHttpTransport>::Adopt(CurlHttpTransport::Create(""));
    transport->Open(&sink, ZelString::FromUtf8String(url));
    // Polled as a host's loop would, giving the processor away in between, so
    // that a server on the same core is not starved by the spinning.
    while (!sink.done) {
        transport->Poll();
        sched_yield();
    }
    return sink.size == intptr_t(kFileSize);
}

void BM_Transport(benchmark::State& state) {
    if (!Server()) return state.SkipWithError("nginx did not start");
    std::string url = Server()->Url("/file.bin");
    for (auto _ : state)
        if (!FetchWithTransport(url)) return state.SkipWithError("the transport did not fetch the file");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}
BENCHMARK(BM_Transport)->Unit(benchmark::kMillisecond);

void BM_Curl(benchmark::State& state) {
    if (!Server()) return state.SkipWithError("nginx did not start");
    std::string url = Server()->Url("/file.bin");
    double transfer = 0;
    for (auto _ : state)
        if (!CurlFetch(url, "/dev/null", &transfer)) return state.SkipWithError("curl did not fetch the file");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}
BENCHMARK(BM_Curl)->Unit(benchmark::kMillisecond);

void BM_TransportAgainstCurl(benchmark::State& state) {
    if (!Server()) return state.SkipWithError("nginx did not start");
    std::string url = Server()->Url("/file.bin");
    double transport = 0, curl = 0, curlTransfer = 0;
    bool ok = true;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        ok = FetchWithTransport(url) && ok;
        transport += SecondsSince(start);
        start = std::chrono::steady_clock::now();
        double transfer = 0;
        ok = CurlFetch(url, "/dev/null", &transfer) && ok;
        curl += SecondsSince(start);
        curlTransfer += transfer;
    }
    if (!ok) return state.SkipWithError("a fetch failed");
    double n = double(state.iterations());
    state.counters["transport_ms"] = transport / n * 1000;
    state.counters["curl_ms"] = curl / n * 1000;
    state.counters["curl_transfer_ms"] = curlTransfer / n * 1000;
    state.counters["ratio"] = transport / curl;
    state.counters["transfer_ratio"] = transport / curlTransfer;
}
BENCHMARK(BM_TransportAgainstCurl)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
