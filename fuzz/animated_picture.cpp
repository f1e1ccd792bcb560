// The platform's animated picture over arbitrary bytes: loading reads no
// more than is there, allocates within its bounds, and a loaded animation
// draws (and moves on) without touching memory outside its pixels.
#include <cstdint>
#include <cstdlib>

#include "zelcore/ZelANKImage.h"
#include "zelcore/ZelCanvas.h"
#include "zelcore/ZelMemStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ZelMemStream* stream = ZelMemStream::Create();
    stream->Write(data, int32_t(size), 1);
    stream->Seek(0, ZelStream::kSeekSet);
    ZelANKImage* image = ZelANKImage::Create();
    if (image->LoadFmStream(stream) == 0) {
        if (image->GetWidth() <= 0 || image->GetHeight() <= 0) std::abort();
        ZelCanvas* canvas = ZelCanvas::Create();
        canvas->Reset(8, 8, 32);
        for (int i = 0; i < 3; ++i) image->BltTo(canvas, -2, -2, 0, 0);
        canvas->Release();
    }
    image->Release();
    stream->Release();
    return 0;
}
