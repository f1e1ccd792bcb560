#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Encoded pictures made in the tests: JPEG and GIF with the libraries the
// loader reads them with, BMP with a small writer of our own.
class PictureBuilder {
public:
    // Pixels 0x00RRGGBB, rows top first.
    struct Picture {
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint32_t> pixels;
        uint32_t At(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    };
    // A picture of four solid quarters: top left, top right, bottom left,
    // bottom right.
    static Picture Quarters(int32_t width, int32_t height, uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br);
    // Every pixel a colour of its own position (for sizes and orientation).
    static Picture Gradient(int32_t width, int32_t height);

    static std::string Jpeg(const Picture& picture, int quality = 95);
    // transparent: a colour of the picture written as the transparent index
    // (none when it is not one of them).
    static std::string Gif(const Picture& picture, bool interlaced, uint32_t transparent = 0xFF000000);
    // bits 1, 4 or 8 take a palette of the picture's colours (in order of
    // first use, at most 2^bits); 24 and 32 are direct.
    static std::string Bmp(const Picture& picture, int bits, bool topDown = false);
    // Run-length coded, 8 or 4 bits, bottom-up; runs of equal pixels are
    // runs, stretches of three or more different ones literal pieces.
    static std::string BmpRle(const Picture& picture, int bits);

    // Whether every channel of two 0x00RRGGBB colours is within tolerance
    // (lossy coding).
    static ::testing::AssertionResult Near(uint32_t got, uint32_t want, int tolerance);
};
