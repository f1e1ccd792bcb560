#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>

// A decoded picture: rows top first, one 32-bit pixel 0x00RRGGBB each
// (bytes B, G, R, X in memory; the top byte is not part of the colour).
// Every size is checked here before it drives an allocation.
class OsPicture {
public:
    static constexpr int64_t kMaxSide = 8192;
    static constexpr int64_t kMaxPixels = int64_t(16) << 20;

    // Whether a picture of width x height may be made.
    static bool SizeAllowed(int64_t width, int64_t height) {
        return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
    }
    // Sizes the picture; false (and nothing allocated) for a refused size.
    // The pixels are left for the decoder to write, each of them, unless a
    // fill colour is given.
    bool Allocate(int64_t width, int64_t height) {
        if (!SizeAllowed(width, height)) return false;
        m_width = int32_t(width);
        m_height = int32_t(height);
        m_pixels.reset(new uint32_t[size_t(width * height)]);
        return true;
    }
    bool Allocate(int64_t width, int64_t height, uint32_t fill) {
        if (!Allocate(width, height)) return false;
        std::fill_n(m_pixels.get(), size_t(width * height), fill);
        return true;
    }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    uint32_t* Row(int32_t y) { return m_pixels.get() + size_t(y) * size_t(m_width); }
    const uint32_t* Row(int32_t y) const { return m_pixels.get() + size_t(y) * size_t(m_width); }

private:
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::unique_ptr<uint32_t[]> m_pixels;
};
