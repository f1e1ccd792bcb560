#pragma once
#include <cstdint>

#include "zelcore/ZelImage.h"
#include "zelcore/ZelRect.h"

// An image of packed pixel rows in one of the formats of ZelPixelFormat.
// Row y lies at row 0 + y x pitch; rows are aligned to 4 bytes and the data
// is zero-filled by Reset. The clip rectangle (inclusive, inside the image)
// bounds every drawing onto the image.
//
// Stream form: width, height, format (32-bit little-endian each), then a
// chunked payload (stored or compressed, as ZelDataDecoder reads it) of the
// rows top first, packed without gaps. SaveToStream writes it stored.
class ZelRawImage : public ZelImage {
public:
    // Reset refuses a side above this or a pixel block above kMaxBytes (the
    // run-length image keeps to the same bounds).
    static constexpr int32_t kMaxSide = 32767;
    static constexpr int64_t kMaxBytes = int64_t(1) << 28;
    // The payload method of a block stored as it is.
    static constexpr int32_t kStoredPayload = 0;

    static ZelRawImage* Create();  // count 1, empty

    void Free() override;  // drops the pixels, then ZelImage::Free
    int32_t SaveToStream(ZelStream* stream) override;
    // Reads the stream form; -1 (and an empty image) for a refused header or
    // a damaged payload. A payload shorter than the pixels leaves the rest 0.
    int32_t LoadFmStream(ZelStream* stream) override;

    uint8_t* LockData(int32_t x, int32_t y) override;
    // 0 on success. An unknown format gives -1 and an empty image; a width or
    // height of 0 or less gives an empty image of that format (0). The clip
    // becomes the whole image.
    int32_t Reset(int32_t width, int32_t height, int32_t bitsPerPixel) override;
    using ZelImage::BltTo;
    // Converts formats; -1 without pixels or for an unknown target format.
    int32_t BltTo(ZelRawImage* target, int32_t dx, int32_t dy, int32_t width, int32_t height, int32_t sx,
                  int32_t sy, uint32_t mode, intptr_t extra) override;
    int32_t SBltTo(ZelRawImage* target, int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx, int32_t sy,
                   int32_t sw, int32_t sh, uint32_t key) override;
    // Clipped; nothing when x2 < x1 or y2 < y1. The colour is truncated to
    // the pixel width (0xFFFFFFFF is white in 16 and 32 bits, index 255 in 8).
    int32_t FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) override;

    virtual void GetClip(ZelRect* clip);          // 17
    virtual void SetClip(const ZelRect& clip);    // 18: replaced, clamped to the image
    virtual void SetClipIn(const ZelRect& clip);  // 19: intersected with the current clip

    // Pixel (x, y) from 0x00RRGGBB, converted to the format; ignored outside
    // the image (the clip does not apply).
    void SetPixel(int32_t x, int32_t y, uint32_t rgb);
    // The pixel value at (x, y), 0 outside the image.
    uint32_t GetPixel(int32_t x, int32_t y) const;
    // Resets itself (through the virtual Reset) to source's size in format
    // bitsPerPixel and copies source's pixels, converted. 0, or -1.
    int32_t AssignFrom(ZelRawImage* source, int32_t bitsPerPixel);

    int32_t GetBytesPerPixel() const { return m_bytesPerPixel; }
    // The format the pixels are read and written in: the format word, or the
    // natural format of the bytes per pixel when the word was changed to one
    // of another width.
    int32_t GetPixelFormat() const;
    bool IsClipEmpty() const { return m_clip.right < m_clip.left || m_clip.bottom < m_clip.top; }

    // n pixels of format srcFormat (srcStep bytes apart; 0 repeats one pixel)
    // written from (x, y) rightwards, clipped and converted. With keyed set,
    // source pixels equal to key are skipped. The image blitters use it.
    void WriteSpan(int32_t x, int32_t y, const uint8_t* src, int32_t srcStep, int32_t n, int32_t srcFormat,
                   const ZelPalette* srcPalette, bool keyed, uint32_t key);

protected:
    ZelRawImage() = default;
    ~ZelRawImage() override = default;
    // The address of pixel (x, y), null outside the image; LockData's answer
    // without the subclass's conditions.
    uint8_t* Address(int32_t x, int32_t y) const;

    ZelRect m_clip{0, 0, -1, -1};
    int32_t m_rowAlign = 4;
    uint8_t* m_data = nullptr;  // owned allocation
    uint8_t* m_row0 = nullptr;
    int32_t m_bytesPerPixel = 0;
};
