/*
 * Holds a run-length image as one block of ops and pixels, moves it to and from a stream, and
 * draws it. ResetData sets the header and the block together, and LoadFmStream decodes into the
 * block it returns. The block has no row index, so BltTo walks the ops from the first row and
 * hands the visible part of each run to the target's WriteSpan.
 */
#include "zelcore/ZelRLEImage.h"

#include <algorithm>

#include "zelcore/ZelDataDecoder.h"
#include "zelcore/ZelMem.h"
#include "zelcore/ZelPixelFormat.h"
#include "zelcore/ZelRawImage.h"
#include "zelcore/ZelStream.h"

ZelRLEImage* ZelRLEImage::Create() { return new ZelRLEImage(); }

void ZelRLEImage::Free() {
    ZelMem::Free(m_data);
    m_data = nullptr;
    m_width = m_height = m_bitsPerPixel = m_reserved = m_dataSize = 0;
    ZelImage::Free();
}

uint8_t* ZelRLEImage::ResetData(int32_t width, int32_t height, int32_t format, int32_t reserved, int32_t dataSize) {
    // The old block goes before the checks, so refused sizes leave an empty image. LoadFmStream
    // relies on this: its all-zero call is refused for format 0 and so clears the image.
    ZelMem::Free(m_data);
    m_data = nullptr;
    m_width = m_height = m_bitsPerPixel = m_reserved = m_dataSize = 0;
    if (width < 0 || height < 0 || width > ZelRawImage::kMaxSide || height > ZelRawImage::kMaxSide ||
        !ZelPixelFormat::IsValid(format) || dataSize < 0 || dataSize > ZelRawImage::kMaxBytes)
        return nullptr;
    m_data = static_cast<uint8_t*>(ZelMem::AllocAligned(size_t(dataSize)));
    ZelMem::Set(m_data, 0, size_t(dataSize));
    m_width = width;
    m_height = height;
    m_bitsPerPixel = format;
    m_reserved = reserved;
    m_dataSize = dataSize;
    return m_data;
}

int32_t ZelRLEImage::SaveToStream(ZelStream* stream) {
    if (!stream) return -1;
    // The data size goes out twice, in the header and again after the payload's kStoredPayload
    // word. The chain stops at the first write that fails.
    bool ok = stream->WriteInt(m_width) == 1 && stream->WriteInt(m_height) == 1 &&
              stream->WriteInt(m_bitsPerPixel) == 1 && stream->WriteInt(m_reserved) == 1 &&
              stream->WriteInt(m_dataSize) == 1 && stream->WriteInt(ZelRawImage::kStoredPayload) == 1 &&
              stream->WriteInt(m_dataSize) == 1 && (m_dataSize == 0 || stream->Write(m_data, m_dataSize, 1) == 1);
    return ok ? 0 : -1;
}

int32_t ZelRLEImage::LoadFmStream(ZelStream* stream) {
    if (!stream) return -1;
    // A stream that ends inside the header reads zeros there, which no
    // format accepts or the payload then fails on.
    int32_t header[5];
    for (int32_t& word : header) word = stream->ReadInt();
    // A shorter payload leaves the rest of the block zero: rows that end there.
    uint8_t* data = ResetData(header[0], header[1], header[2], header[3], header[4]);
    if (!data || ZelDataDecoder::DecodeDataFromStream(stream, data, m_dataSize) < 0) {
        ResetData(0, 0, 0, 0, 0);
        return -1;
    }
    return 0;
}

int32_t ZelRLEImage::FillRect(int32_t, int32_t, int32_t, int32_t, uint32_t) { return -1; }

int32_t ZelRLEImage::BltTo(ZelRawImage* target, int32_t dx, int32_t dy, int32_t width, int32_t height, int32_t sx,
                           int32_t sy, uint32_t mode, intptr_t extra) {
    int32_t bytes = ZelPixelFormat::BytesPerPixel(m_bitsPerPixel);
    if (!m_data || !target || !bytes) return -1;
    // The source rectangle [x0, x1) x [y0, y1), cut to the image.
    int64_t x0 = std::max<int64_t>(sx, 0), y0 = std::max<int64_t>(sy, 0);
    // The sums are 64-bit, as sx + width could overflow 32. With sx -3 and width 10, columns 0 to
    // 6 remain.
    int64_t x1 = std::min<int64_t>(int64_t(sx) + width, m_width);
    int64_t y1 = std::min<int64_t>(int64_t(sy) + height, m_height);
    // Nothing to draw is a success; a negative width or height ends here too.
    if (x1 <= x0 || y1 <= y0) return 0;
    bool keyed = mode == kBltKey;
    uint32_t key = uint32_t(uintptr_t(extra));
    // A fill pixel takes one whole word: 1, 2, 3 or 4 bytes all round up to 4.
    int64_t runBytes = (int64_t(bytes) + 3) / 4 * 4;
    int64_t pos = 0, x = 0, y = 0;
    // Draws the visible part of a run of n pixels starting at column x.
    auto draw = [&](const uint8_t* pixels, int32_t step, int64_t n) {
        // Rows above the rectangle are still decoded, since that is how the start of the next row
        // is found.
        if (y < y0) return;
        int64_t first = std::max(x, x0), last = std::min(x + n, x1);
        if (last <= first) return;
        // Measured from the uncut sx and sy, so cutting does not shift the picture: dx 10, sx -3
        // and first 0 give column 13.
        int64_t tx = int64_t(dx) + (first - sx), ty = int64_t(dy) + (y - sy);
        if (tx < INT32_MIN || tx > INT32_MAX || ty < INT32_MIN || ty > INT32_MAX) return;
        // Pixels cut off on the left are skipped by (first - x) * step. A fill passes step 0, so
        // the pointer stays on its single pixel.
        target->WriteSpan(int32_t(tx), int32_t(ty), pixels + (first - x) * step, step, int32_t(last - first),
                          m_bitsPerPixel, m_palette.Get(), keyed, key);
    };
    while (y < y1) {
        if (pos == m_dataSize) return 0;  // the block ends: the remaining rows are transparent
        if (m_dataSize - pos < 4) return -1;
        const uint8_t* w = m_data + pos;
        // Built byte by byte, so the host's byte order does not matter. The top two bits are the
        // type: 0x40000005 copies 5 pixels.
        uint32_t op = uint32_t(w[0]) | uint32_t(w[1]) << 8 | uint32_t(w[2]) << 16 | uint32_t(w[3]) << 24;
        pos += 4;
        int64_t length = op & 0x3FFFFFFF;
        // A run never reaches past its row.
        int64_t count = std::min<int64_t>(length, m_width - x);
        switch (op >> 30) {
            case kSkip:
                if (length == 0) count = m_width - x;
                break;
            case kCopy: {
                // Uses the full length, not the count cut to the row, or the next op would be read
                // from inside the pixels. Five 3-byte pixels are 15 bytes, padded to 16.
                int64_t payload = (length * bytes + 3) / 4 * 4;
                if (payload > m_dataSize - pos) return -1;
                draw(m_data + pos, bytes, count);
                pos += payload;
                break;
            }
            case kFill:
                if (runBytes > m_dataSize - pos) return -1;
                draw(m_data + pos, 0, count);
                pos += runBytes;
                break;
            default: return 0;  // kEnd
        }
        x += count;
        // A copy or fill of length 0 leaves x in place, but pos has moved past its op word, so the
        // loop still comes to an end.
        if (x >= m_width) {
            x = 0;
            ++y;
        }
    }
    return 0;
}
