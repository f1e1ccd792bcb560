// The codec over arbitrary bytes, JPEG and GIF above all (the seeds): the
// first byte picks the wanted size the listener asks for and the depth, so
// that the library's scales and the scaler run too. A decode reports in
// order and delivers a picture of the size that was settled.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "image/DecodeInfo.h"
#include "image/DecodeListener.h"
#include "image/SystemImageCodec.h"
#include "zelcore/ZelRawImage.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

class Listener : public DecodeListener {
public:
    explicit Listener(uint8_t choice) : m_choice(choice) {}
    std::vector<int32_t> codes;
    ZelPoint wanted;

    void OnDecodeEvent(int32_t code, void* data) override {
        codes.push_back(code);
        if (code == DECODE_PARAMS) {
            auto* info = static_cast<DecodeInfo*>(data);
            ZelPoint* size = info->GetSize();
            const int32_t divisor = 1 + (m_choice & 7);
            *size = ZelPoint(size->x / divisor, size->y / divisor);
            const int32_t depths[] = {16, 32, 8, 24};
            *info->GetBitsPerPixel() = depths[m_choice >> 3 & 3];
            wanted = *size;
        }
        if (code == DECODE_DONE) {
            auto* picture = static_cast<ZelRawImage*>(data);
            Check(picture->GetWidth() > 0 && picture->GetHeight() > 0);
            // An unusable wanted size (a side of 0) gives the natural one.
            if (wanted.x > 0 && wanted.y > 0)
                Check(picture->GetWidth() == wanted.x && picture->GetHeight() == wanted.y);
        }
    }

private:
    uint8_t m_choice;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static SystemImageCodec* codec = SystemImageCodec::Create();
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size]);
    std::memcpy(bytes.get(), data + 1, size - 1);
    Listener listener(data[0]);
    codec->DecodeMemory(&listener, bytes.get(), int32_t(size - 1), 0);
    const std::vector<int32_t>& c = listener.codes;
    Check(c == std::vector<int32_t>{DECODE_FAILED} || c == std::vector<int32_t>{DECODE_PARAMS, DECODE_FAILED} ||
          c == std::vector<int32_t>{DECODE_PARAMS, DECODE_DONE});
    return 0;
}
