#pragma once
#include <cstdint>

#include "zelcore/ZelIoObject.h"
#include "zelcore/ZelPalette.h"
#include "zelcore/ZelRef.h"

class ZelRawImage;

// The core image base. Its virtual operations keep the platform's slot
// order: 0-2 of ZelObject, 3-6 of ZelIoObject, then 7-16 below. Every blit
// draws onto a ZelRawImage and is clipped to the source image's bounds and
// to the target's clip rectangle. A class that overrides one BltTo form
// brings the other back with "using ZelImage::BltTo;".
class ZelImage : public ZelIoObject {
public:
    static constexpr int32_t kImageId = 0x10001000;
    // Blit modes: 0 plain copy, 5 colour key (the key is the extra argument,
    // compared in the source's format). Other modes draw as 0.
    static constexpr uint32_t kBltCopy = 0;
    static constexpr uint32_t kBltKey = 5;

    void Free() override;  // releases the palette
    void Releasei() override;

    // 7: holds a reference to palette (null allowed), releases the old one.
    virtual void SetPal(ZelPalette* palette);
    // 8: the pixel value of 0x00RRGGBB in this image's format (the nearest
    // palette index for format 8).
    virtual uint32_t GetRealColor(uint32_t rgb);
    // 9: the address of pixel (x, y); null outside the image or without data.
    virtual uint8_t* LockData(int32_t x, int32_t y);
    // 10: new size and format; 0 on success.
    virtual int32_t Reset(int32_t width, int32_t height, int32_t bitsPerPixel);
    // 11: the whole image at (x, y), drawn through slot 12 with the image's
    // own width and height and source origin (0, 0).
    virtual int32_t BltTo(ZelRawImage* target, int32_t x, int32_t y, uint32_t mode, intptr_t extra);
    // 12: the width x height region at (sx, sy) copied unscaled to (dx, dy).
    // 0 when drawn (even if nothing was visible), -1 when it cannot draw.
    virtual int32_t BltTo(ZelRawImage* target, int32_t dx, int32_t dy, int32_t width, int32_t height, int32_t sx,
                          int32_t sy, uint32_t mode, intptr_t extra);
    // 13: (sx, sy, sw, sh) scaled nearest-neighbour onto (dx, dy, dw, dh);
    // key is a colour key in the source's format, 0 for none.
    virtual int32_t SBltTo(ZelRawImage* target, int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx,
                           int32_t sy, int32_t sw, int32_t sh, uint32_t key);
    // 14: both corners included; colour is a pixel value of the format.
    virtual int32_t FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);
    virtual int32_t Extension(int32_t a, int32_t b, int32_t c);           // 15: never called
    virtual int32_t Command(int32_t code, int32_t value, intptr_t extra);  // 16

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetPitch() const { return m_pitch; }
    int32_t GetBitsPerPixel() const { return m_bitsPerPixel; }
    ZelPalette* GetPal() const { return m_palette.Get(); }

protected:
    ZelImage();
    ~ZelImage() override = default;

    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_pitch = 0;  // bytes per row; negative when rows lie bottom-up
    int32_t m_bitsPerPixel = 0;  // the format word
    ZelRef<ZelPalette> m_palette;
};
