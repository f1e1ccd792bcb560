// Decoding a 2-megapixel JPEG through the codec (to the 16-bit picture a
// page gets) at its natural size and scaled down, against djpeg of the same
// file in the same run. Each codec row reports djpeg's time for the file
// (the best of several runs, process start and PPM output included, written
// to /dev/null) and its own time over djpeg's as "vs_djpeg".
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "image/DecodeInfo.h"
#include "image/DecodeListener.h"
#include "image/SystemImageCodec.h"
#include "support/PictureBuilder.h"
#include "zelcore/ZelRawImage.h"

extern char** environ;

namespace {

constexpr int32_t kWidth = 1920, kHeight = 1080;

// A photograph's worth of detail: soft gradients with noise on them.
const std::string& Jpeg() {
    static const std::string bytes = [] {
        PictureBuilder::Picture p = PictureBuilder::Gradient(kWidth, kHeight);
        std::mt19937 random(7);
        for (uint32_t& c : p.pixels) c ^= random() & 0x0F0F0F;
        return PictureBuilder::Jpeg(p, 85);
    }();
    return bytes;
}

const std::string& JpegFile() {
    static const std::string path = [] {
        std::string name = "/tmp/vek_decode_bench_" + std::to_string(getpid()) + ".jpg";
        std::ofstream(name, std::ios::binary) << Jpeg();
        return name;
    }();
    return path;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// djpeg's best time for the file; 0 when it cannot be run.
double DjpegSeconds() {
    static const double best = [] {
        double least = 0;
        for (int run = 0; run < 15; ++run) {
            const std::string file = JpegFile();
            char* argv[] = {const_cast<char*>("djpeg"), const_cast<char*>("-outfile"), const_cast<char*>("/dev/null"),
                            const_cast<char*>(file.c_str()), nullptr};
            auto start = std::chrono::steady_clock::now();
            pid_t pid;
            if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, argv, environ) != 0) return 0.0;
            int status = 0;
            waitpid(pid, &status, 0);
            double s = Seconds(std::chrono::steady_clock::now() - start);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0.0;
            least = run == 0 ? s : std::min(least, s);
        }
        return least;
    }();
    return best;
}

// Asks for 1/divisor of each side.
class Listener : public DecodeListener {
public:
    explicit Listener(int32_t divisor) : m_divisor(divisor) {}
    int32_t width = 0;

    void OnDecodeEvent(int32_t code, void* data) override {
        if (code == DECODE_PARAMS) {
            ZelPoint* size = static_cast<DecodeInfo*>(data)->GetSize();
            *size = ZelPoint(size->x / m_divisor, size->y / m_divisor);
        }
        if (code == DECODE_DONE) width = static_cast<ZelRawImage*>(data)->GetWidth();
    }

private:
    int32_t m_divisor;
};

void CodecDecode(benchmark::State& state) {
    const int32_t divisor = int32_t(state.range(0));
    SystemImageCodec* codec = SystemImageCodec::Create();
    const std::string& bytes = Jpeg();
    const double djpeg = DjpegSeconds();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Listener listener(divisor);
        codec->DecodeMemory(&listener, reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()), 0);
        if (listener.width != kWidth / divisor) state.SkipWithError("the decode failed");
    }
    const double each = Seconds(std::chrono::steady_clock::now() - start) / double(state.iterations());
    state.counters["djpeg_ms"] = djpeg * 1000;
    if (djpeg > 0) state.counters["vs_djpeg"] = each / djpeg;
    state.SetLabel(std::to_string(kWidth / divisor) + "x" + std::to_string(kHeight / divisor));
    codec->Release();
}
BENCHMARK(CodecDecode)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(JpegFile().c_str());
    return 0;
}
