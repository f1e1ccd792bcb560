#pragma once
#include <cstddef>
#include <cstdint>

#include "image/ImageCodec.h"

class DecodeParams;

// The codec on the platform's picture loader. A decode reads the header,
// asks its listener for the wanted size and depth, decodes (a JPEG at the
// loader's own reduced scale when that still covers the wanted size), makes
// a 16-bit picture and scales it to what was wanted. Wanted sides outside
// 1..8192 or above 16 megapixels fall back to the natural size; a depth that
// is no image format becomes 16. A body that cannot be decoded after a
// good header reports DECODE_PARAMS and then DECODE_FAILED.
class SystemImageCodec : public ImageCodec {
public:
    static SystemImageCodec* Create();

    void Free() override {}
    void Releasei() override { delete this; }

    int32_t SaveJpeg(DecodeListener* listener, ZelRawImage* picture, const ZelString& path) override;
    void DecodeMemory(DecodeListener* listener, const uint8_t* data, int32_t count, int32_t infoOnly) override;
    void DecodeStream(DecodeListener* listener, ZelStream* stream, int32_t infoOnly) override;
    void DecodeFile(DecodeListener* listener, const ZelString& path, int32_t infoOnly) override;
    void CancelDecode(DecodeListener*) override {}

private:
    SystemImageCodec() = default;
    ~SystemImageCodec() override = default;

    static void Decode(DecodeParams& params, const uint8_t* data, size_t size);
    static void DecodeAll(DecodeParams& params, ZelStream* stream);
    static bool WriteJpeg(ZelRawImage* picture, const ZelString& path);
};
