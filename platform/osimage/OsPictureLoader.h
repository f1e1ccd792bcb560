#pragma once
#include <cstddef>
#include <cstdint>

class OsPicture;

// The platform's picture loader: JPEG, GIF and BMP, told apart by their
// first bytes (FF D8 FF, "GIF87a"/"GIF89a", "BM"), whatever name the data
// came under. Input above kMaxInput is refused.
class OsPictureLoader {
public:
    static constexpr size_t kMaxInput = size_t(16) << 20;
    enum Kind { kNone, kJpeg, kGif, kBmp };

    static Kind Sniff(const uint8_t* data, size_t size);
    // The natural size from the header alone.
    static bool ReadSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height);
    // Decodes the picture. wantWidth and wantHeight (0 for the natural size)
    // let a loader that scales as it decodes give a smaller picture that
    // still covers them; the caller scales the rest.
    static bool Decode(const uint8_t* data, size_t size, int32_t wantWidth, int32_t wantHeight, OsPicture* out);
};
