// The stream-fed pictures (raw, run-length, animated, the image library)
// over arbitrary bytes, fed whole, in small pieces and read synchronously:
// no read past the data, allocations within their bounds, and drawing what
// was read touches nothing outside the pixels.
#include <cstdint>
#include <string>

#include "image/AnimatedImage.h"
#include "image/AsyncImgManager.h"
#include "image/AsyncRLEImage.h"
#include "image/AsyncRawImage.h"
#include "support/TrickleStream.h"
#include "zelcore/ZelCanvas.h"
#include "zelcore/ZelMemStream.h"

namespace {

void Draw(ZelImage* image) {
    ZelCanvas* canvas = ZelCanvas::Create();
    canvas->Reset(8, 8, 16);
    image->BltTo(canvas, -2, -2, 0, 0);
    image->BltTo(canvas, 1, 1, 5, 5, 2, 2, 0, 0);
    canvas->Release();
}

template <class Image>
void Feed(const std::string& bytes, size_t piece, bool sync) {
    Image* image = Image::Create();
    if (sync) {
        ZelMemStream* stream = ZelMemStream::Create();
        stream->Write(bytes.data(), int32_t(bytes.size()), 1);
        stream->Seek(0, ZelStream::kSeekSet);
        image->LoadFmStream(stream);
        stream->Release();
    } else {
        TrickleStream stream(bytes, piece == 0);
        stream.Open(image);
        if (piece) stream.Trickle(piece);
        stream.Complete();
    }
    Draw(image);
    image->Command(4, 3, 0);
    Draw(image);
    image->Release();
}

void FeedLibrary(const std::string& bytes, size_t piece) {
    AsyncImgManager* library = AsyncImgManager::Create();
    {
        TrickleStream stream(bytes, piece == 0);
        stream.Open(library);
        if (piece) stream.Trickle(piece);
        // The library goes before its stream has ended.
        for (int32_t i = 0; i < library->GetCount(); ++i)
            Draw(static_cast<ZelImage*>(library->GetItemByIndexi(i)));
        library->Release();
    }
}

}  // namespace

// The first byte picks the picture (low two bits), the piece size (the
// next five, 0: whole) and the synchronous load (the top bit).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t piece = (data[0] >> 2) & 0x1F;
    const bool sync = data[0] & 0x80;
    switch (data[0] & 3) {
    case 0: Feed<AsyncRawImage>(bytes, piece, sync); break;
    case 1: Feed<AsyncRLEImage>(bytes, piece, sync); break;
    case 2: Feed<AnimatedImage>(bytes, piece, sync); break;
    default: FeedLibrary(bytes, piece); break;
    }
    return 0;
}
