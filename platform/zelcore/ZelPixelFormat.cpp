/*
 * Converts single pixel values between formats, with 0x00RRGGBB as the middle form. Convert goes
 * through ToRgb and FromRgb unless the canonical formats match or a palette entry can be taken as
 * it is. An unknown format word has size 0 and converts to or from RGB as 0.
 */
#include "zelcore/ZelPixelFormat.h"

#include "zelcore/ZelPalette.h"

namespace {

// A palette without entries counts as none, so format 8 then falls back to RGB 3-3-2.
bool HasEntries(const ZelPalette* palette) { return palette && palette->GetCount() > 0; }

uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r << 16 | g << 8 | b; }

}  // namespace

int32_t ZelPixelFormat::BytesPerPixel(int32_t format) {
    switch (Canonical(format)) {
        case 8: return 1;
        case 12:
        case 15:
        case 16: return 2;
        case 24: return 3;
        case 32: return 4;
        default: return 0;
    }
}

int32_t ZelPixelFormat::ForBytes(int32_t bytes) {
    switch (bytes) {
        case 1: return 8;
        case 2: return 16;
        case 3: return 24;
        case 4: return 32;
        default: return 0;
    }
}

uint32_t ZelPixelFormat::Read(const uint8_t* p, int32_t bytes) {
    switch (bytes) {
        case 1: return p[0];
        case 2: return uint32_t(p[0]) | uint32_t(p[1]) << 8;
        case 3: return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
        case 4: return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;  // not part of the pixel
        default: return 0;
    }
}

uint32_t ZelPixelFormat::Mask(int32_t bytes, uint32_t value) {
    // Three and four bytes share one mask, which also avoids a shift by 32, undefined for a 32-bit
    // value. Two bytes give 0xFFFF.
    return bytes >= 3 ? value & 0xFFFFFF : value & ((uint32_t(1) << (8 * bytes)) - 1);
}

void ZelPixelFormat::Write(uint8_t* p, int32_t bytes, uint32_t value) {
    // Low byte first whatever the host's byte order. With 4 bytes the top byte of value is written
    // too.
    for (int32_t i = 0; i < bytes; ++i) p[i] = uint8_t(value >> (8 * i));
}

uint32_t ZelPixelFormat::FromRgb(int32_t format, uint32_t rgb, const ZelPalette* palette) {
    uint32_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    switch (Canonical(format)) {
        case 8:
            if (HasEntries(palette)) return uint32_t(palette->GetIndex(rgb));
            // Keeps the top 3, 3 and 2 bits: 0xFF8040 gives 0xE0 | 0x10 | 0x01 = 0xF1.
            return (r & 0xE0) | (g >> 3 & 0x1C) | b >> 6;
        case 12: return (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
        case 15: return (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
        case 16: return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
        case 24:
        case 32: return rgb & 0xFFFFFF;
        default: return 0;
    }
}

uint32_t ZelPixelFormat::ToRgb(int32_t format, uint32_t value, const ZelPalette* palette) {
    switch (Canonical(format)) {
        case 8: {
            if (HasEntries(palette)) return palette->GetEntry(int32_t(value & 0xFF)) & 0xFFFFFF;
            uint32_t r = value >> 5 & 7, g = value >> 2 & 7, b = value & 3;
            // Repeating the bits fills the byte, so the largest value reaches 255: red 5 (101)
            // becomes 0xB6, and blue 2 becomes 0xAA.
            return Rgb(r << 5 | r << 2 | r >> 1, g << 5 | g << 2 | g >> 1, b * 0x55);
        }
        case 12: {
            uint32_t r = value >> 8 & 0xF, g = value >> 4 & 0xF, b = value & 0xF;
            // Times 17 repeats the four bits: 0xA becomes 0xAA.
            return Rgb(r * 17, g * 17, b * 17);
        }
        case 15: {
            uint32_t r = value >> 10 & 0x1F, g = value >> 5 & 0x1F, b = value & 0x1F;
            // The top bits refill the low ones: 31 becomes 255, where a plain shift would stop at
            // 248.
            return Rgb(r << 3 | r >> 2, g << 3 | g >> 2, b << 3 | b >> 2);
        }
        case 16: {
            uint32_t r = value >> 11 & 0x1F, g = value >> 5 & 0x3F, b = value & 0x1F;
            return Rgb(r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2);
        }
        case 24:
        case 32: return value & 0xFFFFFF;
        default: return 0;
    }
}

uint32_t ZelPixelFormat::Convert(uint32_t value, int32_t from, const ZelPalette* fromPalette, int32_t to,
                                 const ZelPalette* toPalette) {
    from = Canonical(from);
    to = Canonical(to);
    // This comes before any palette is looked at, so an index stays the same index even when the
    // two palettes differ.
    if (from == to) return value;
    if (from == 8 && HasEntries(fromPalette)) {
        // The entry skips ToRgb and FromRgb: 0x0000F800 goes to a 16-bit target as 0xF800.
        return Mask(BytesPerPixel(to), fromPalette->GetEntry(int32_t(value & 0xFF)));
    }
    return FromRgb(to, ToRgb(from, value, fromPalette), toPalette);
}
