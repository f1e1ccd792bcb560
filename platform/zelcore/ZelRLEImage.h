#pragma once
#include <cstdint>

#include "zelcore/ZelImage.h"

// A run-length image: rows of 32-bit little-endian op words in a 4-byte
// aligned block. An op is type << 30 | count:
//   0 SKIP  count transparent pixels; count 0 ends the row (the rest of it
//           is transparent)
//   1 COPY  count literal pixels follow
//   2 FILL  one pixel follows, repeated count times
//   3       ends the image
// A pixel is bytes-per-pixel bytes of the format word (the raw formats);
// the pixels of one op are padded to 4 bytes. A row also ends when its
// pixels reach the width (a run crossing it is cut there), so four zero
// bytes make a transparent row. Decoding checks every op against the data
// size: a damaged block draws the rows before the damage and answers -1.
//
// Stream form: width, height, format, a reserved value kept unchanged, the
// data size (32-bit little-endian each), then the data as a chunked payload
// (as ZelDataDecoder reads it). SaveToStream writes it stored.
class ZelRLEImage : public ZelImage {
public:
    enum Op : uint32_t { kSkip = 0, kCopy = 1, kFill = 2, kEnd = 3 };
    static constexpr uint32_t MakeOp(Op type, uint32_t count) { return uint32_t(type) << 30 | (count & 0x3FFFFFFF); }

    static ZelRLEImage* Create();  // count 1, empty

    void Free() override;  // drops the data block, then ZelImage::Free
    int32_t SaveToStream(ZelStream* stream) override;
    // Reads the stream form; -1 (and an empty image) for a refused header or
    // a damaged payload. A shorter payload leaves the rest of the block 0.
    int32_t LoadFmStream(ZelStream* stream) override;

    using ZelImage::BltTo;
    // Skip runs stay transparent; mode 5 also skips the key colour.
    // -1 without data, for an unknown format or a damaged block.
    int32_t BltTo(ZelRawImage* target, int32_t dx, int32_t dy, int32_t width, int32_t height, int32_t sx,
                  int32_t sy, uint32_t mode, intptr_t extra) override;
    int32_t FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) override;  // -1

    // Sets the header and allocates a zeroed data block of dataSize bytes for
    // the caller to fill; the old block is dropped. Null (and an empty image)
    // when the sizes are refused.
    uint8_t* ResetData(int32_t width, int32_t height, int32_t format, int32_t reserved, int32_t dataSize);
    uint8_t* GetData() { return m_data; }
    int32_t GetDataSize() const { return m_dataSize; }
    int32_t GetReserved() const { return m_reserved; }

protected:
    ZelRLEImage() = default;
    ~ZelRLEImage() override = default;

    int32_t m_reserved = 0;
    int32_t m_dataSize = 0;
    uint8_t* m_data = nullptr;
};
