#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "zelcore/ZelCanvas.h"
#include "zelcore/ZelMemStream.h"
#include "zelcore/ZelObject.h"
#include "zelcore/ZelRawImage.h"

// Releases a counted object at the end of a test.
struct Releaser {
    void operator()(ZelObject* o) const { o->Release(); }
};
template <class T>
using Held = std::unique_ptr<T, Releaser>;

// A raw image whose every pixel differs: pixel (x, y) holds 1 + x + y * w
// (truncated to the format's width).
inline Held<ZelRawImage> Patterned(int32_t w, int32_t h, int32_t format) {
    Held<ZelRawImage> image(ZelRawImage::Create());
    image->Reset(w, h, format);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) image->FillRect(x, y, x, y, uint32_t(1 + x + y * w));
    return image;
}

inline Held<ZelCanvas> Canvas(int32_t w, int32_t h, int32_t format, uint32_t background) {
    Held<ZelCanvas> canvas(ZelCanvas::Create());
    canvas->Reset(w, h, format);
    canvas->FillRect(0, 0, w - 1, h - 1, background);
    return canvas;
}

// A stream holding 32-bit little-endian words, bytes and further words, read
// from 0.
inline Held<ZelMemStream> Stream(std::initializer_list<uint32_t> words, const std::vector<uint8_t>& bytes = {},
                                 std::initializer_list<uint32_t> after = {}) {
    Held<ZelMemStream> stream(ZelMemStream::Create());
    for (uint32_t w : words) stream->WriteInt(int32_t(w));
    if (!bytes.empty()) stream->Write(bytes.data(), int32_t(bytes.size()), 1);
    for (uint32_t w : after) stream->WriteInt(int32_t(w));
    stream->Seek(0, ZelStream::kSeekSet);
    return stream;
}
