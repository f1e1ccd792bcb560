#pragma once
#include <cstdint>

class ZelPalette;

// Pixel values of the core image formats, named by their format word (bits
// per pixel). Values are little-endian in memory:
//   8    1 byte   palette index
//   12   2 bytes  0x0RGB (4-4-4)
//   15   2 bytes  0RRRRRGGGGGBBBBB
//   16   2 bytes  RRRRRGGGGGGBBBBB
//   24   3 bytes  B, G, R
//   32   4 bytes  0x00RRGGBB (the top byte is ignored on reading)
//   128  the animated image's resting word, read as 16
// Any other word is no format: 0 bytes per pixel.
class ZelPixelFormat {
public:
    static int32_t BytesPerPixel(int32_t format);
    static bool IsValid(int32_t format) { return BytesPerPixel(format) != 0; }
    // The format whose pixels are bytes wide (1 → 8, 2 → 16, 3 → 24, 4 → 32).
    static int32_t ForBytes(int32_t bytes);
    // The format a word is read as (128 → 16); two words with the same
    // canonical format have the same pixels.
    static int32_t Canonical(int32_t format) { return format == 128 ? 16 : format; }
    // value cut to what a pixel of bytes holds (the top byte of 32 bits is
    // not part of the pixel).
    static uint32_t Mask(int32_t bytes, uint32_t value);

    static uint32_t Read(const uint8_t* p, int32_t bytes);
    // Writes the low bytes of value.
    static void Write(uint8_t* p, int32_t bytes, uint32_t value);

    // 0x00RRGGBB to a pixel value by truncation; format 8 takes the nearest
    // palette entry, or RGB 3-3-2 without a palette.
    static uint32_t FromRgb(int32_t format, uint32_t rgb, const ZelPalette* palette);
    // A pixel value to 0x00RRGGBB, widening by bit replication (0xF800 in
    // 16 bits is 0xFF0000); format 8 reads the palette entry (RGB 3-3-2
    // without a palette).
    static uint32_t ToRgb(int32_t format, uint32_t value, const ZelPalette* palette);
    // A pixel of format from as a pixel of format to. A palette index drawn
    // onto another format takes its palette entry as the target's pixel value
    // unchanged: palettes are prepared in the target's format by their owner.
    static uint32_t Convert(uint32_t value, int32_t from, const ZelPalette* fromPalette, int32_t to,
                            const ZelPalette* toPalette);
};
