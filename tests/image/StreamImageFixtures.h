#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "ImageFixtures.h"
#include "support/ChunkedPayload.h"
#include "zelcore/ZelRLEImage.h"
#include "zelcore/ZelRawImage.h"
#include "zelcore/ZelRef.h"

// Streams of the stream-fed pictures built byte for byte, and what a
// drawing left on its target.
using ChunkedPayload::Compressed;
using ChunkedPayload::Stored;
using ChunkedPayload::Word;

// A w x h 32-bit raw image stream: pixel (x, y) is 0x010000 * y + x + 1.
inline std::string RawPixels(int32_t w, int32_t h) {
    std::string rows;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) rows += Word(uint32_t(0x010000 * y + x + 1));
    return rows;
}
inline std::string RawStream(int32_t w, int32_t h, bool compressed = false) {
    const std::string rows = RawPixels(w, h);
    return Words({uint32_t(w), uint32_t(h), 32}) + (compressed ? Compressed(1, rows, 50) : Stored(rows));
}

// A w x h run-length stream (16-bit unless told): every row one fill of
// colour.
inline std::string RunLengthData(int32_t w, int32_t h, uint16_t colour) {
    std::string data;
    for (int32_t y = 0; y < h; ++y) data += Words({ZelRLEImage::MakeOp(ZelRLEImage::kFill, uint32_t(w)), colour});
    return data + Word(ZelRLEImage::MakeOp(ZelRLEImage::kEnd, 0));
}
inline std::string RunLengthStream(int32_t w, int32_t h, uint16_t colour, bool compressed = false, uint32_t format = 16) {
    const std::string data = RunLengthData(w, h, colour);
    return Words({uint32_t(w), uint32_t(h), format, 77, uint32_t(data.size())}) +
           (compressed ? Compressed(2, data, 9) : Stored(data));
}

inline ZelRef<ZelRawImage> Target(int32_t w = 64, int32_t h = 64) {
    auto target = ZelRef<ZelRawImage>::Adopt(ZelRawImage::Create());
    target->Reset(w, h, 32);
    return target;
}

struct DrawnBox {
    int32_t left = 0, top = 0, right = -1, bottom = -1, count = 0;
    bool operator==(const DrawnBox&) const = default;
};
// Where the target's non-zero pixels lie.
inline DrawnBox Drawn(ZelRawImage* target) {
    DrawnBox box{1 << 30, 1 << 30, -1, -1, 0};
    for (int32_t y = 0; y < target->GetHeight(); ++y)
        for (int32_t x = 0; x < target->GetWidth(); ++x) {
            if (!target->GetPixel(x, y)) continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y),
                   box.count + 1};
        }
    return box.count ? box : DrawnBox{};
}
// An outline from (l, t) to (r, b).
inline DrawnBox Outline(int32_t l, int32_t t, int32_t r, int32_t b) {
    return {l, t, r, b, 2 * (r - l + 1) + 2 * (b - t - 1)};
}
