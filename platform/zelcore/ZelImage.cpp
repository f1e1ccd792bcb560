/*
 * Holds an image's palette reference and converts RGB colours to pixel values with it. Pixel
 * access, filling and drawing have only fixed answers here: null, 0 or -1.
 */
#include "zelcore/ZelImage.h"

#include "zelcore/ZelPalette.h"
#include "zelcore/ZelPixelFormat.h"

ZelImage::ZelImage() { *GetObjectId() = ObjectId(0, kImageId); }

void ZelImage::Free() { SetPal(nullptr); }

void ZelImage::Releasei() { delete this; }

void ZelImage::SetPal(ZelPalette* palette) { m_palette.Set(palette); }

// Uses the palette set at the time of the call, so a value obtained before SetPal may not suit the
// new palette.
uint32_t ZelImage::GetRealColor(uint32_t rgb) { return ZelPixelFormat::FromRgb(m_bitsPerPixel, rgb, m_palette.Get()); }

uint8_t* ZelImage::LockData(int32_t, int32_t) { return nullptr; }

int32_t ZelImage::Reset(int32_t, int32_t, int32_t) { return 0; }

int32_t ZelImage::BltTo(ZelRawImage* target, int32_t x, int32_t y, uint32_t mode, intptr_t extra) {
    // The short form passes on the whole image, from its origin at full width and height.
    return BltTo(target, x, y, m_width, m_height, 0, 0, mode, extra);
}

int32_t ZelImage::BltTo(ZelRawImage*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t, intptr_t) {
    return -1;
}

int32_t ZelImage::SBltTo(ZelRawImage*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                         uint32_t) {
    return -1;
}

int32_t ZelImage::FillRect(int32_t, int32_t, int32_t, int32_t, uint32_t) { return 0; }

int32_t ZelImage::Extension(int32_t, int32_t, int32_t) { return 0; }

int32_t ZelImage::Command(int32_t, int32_t, intptr_t) { return 0; }
