// A private-protocol transfer from the test server on loopback, through the
// resource manager, the fetch stream and the host's TCP transport, pumped
// as the host's loop does (manager tick, then the transports). Sizes from
// 4 to 64 MiB in parts of 1 MiB, each asked for with a continuation: the
// bytes per second must stay flat as the size grows (no copy of the whole
// buffer per part). Above 16 MiB the receive buffer comes fresh from the
// system in every iteration (the allocator maps blocks that large anew), and
// its first touch costs more per byte; with MALLOC_MMAP_THRESHOLD_ and
// MALLOC_TRIM_THRESHOLD_ set high the heap keeps it and the figures show
// the transfer alone.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <filesystem>
#include <memory>
#include <string>

#include "net/NetManager.h"
#include "net/NetRequest.h"
#include "net/ResourceStream.h"
#include "net/StreamListener.h"
#include "support/PoolEngine.h"
#include "support/PrivateServer.h"
#include "support/TempFolder.h"
#include "support/TestSupport.h"

namespace {

class Sink final : public StreamListener {
public:
    int32_t OnStreamOpen(ResourceStream* s, int32_t, int32_t) override {
        stream = s;
        return 0;
    }
    int32_t OnStreamEvent(int32_t code, intptr_t, int32_t) override {
        if (code == STREAM_COMPLETE) length = stream->GetLength();
        done = done || code == STREAM_COMPLETE || code == STREAM_ERROR || code == STREAM_FAILED;
        return 0;
    }
    ResourceStream* stream = nullptr;
    bool done = false;
    int32_t length = -1;
};

void BM_PrivateTransfer(benchmark::State& state) {
    const int32_t size = int32_t(state.range(0)) << 20;
    PrivateServer server;
    PrivateServer::File file;
    file.body.assign(size_t(size), 'p');
    file.date = 1;
    file.partSize = 1 << 20;
    server.Put("big.bin", std::move(file));
    TempFolder folder;
    folder.Write("host.ini", "[System]\r\nSaveDir=" + ToUtf8(folder.Path("save")) + "\r\n");
    std::filesystem::create_directories(folder.OsPath("save/Vek"));
    folder.Write("save/Vek/VekOnline.cfg", "[LumoInfo]\r\nIPStr=127.0.0.1\r\nPort=" +
                                               std::to_string(server.Port()) + "\r\n");
    PoolEngine engine(folder.Path("host.ini"));
    NetManager* manager = NetManager::Create(&engine);
    manager->Init();
    for (auto _ : state) {
        Sink sink;
        manager->Request(&sink, u"lumo://127.0.0.1/big.bin", 128, REQ_NO_CACHE);
        while (!sink.done) {
            manager->Tick();
            engine.pool.Poll();
            sched_yield();
        }
        if (sink.length != size) state.SkipWithError("the transfer did not complete");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
    manager->Release();
}
BENCHMARK(BM_PrivateTransfer)->Arg(4)->Arg(16)->Arg(32)->Arg(48)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
