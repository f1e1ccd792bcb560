/*
 * Keeps an image as one block of aligned pixel rows and draws onto it, converting between pixel
 * formats on the way. Reset allocates the block and sets size, pitch, format and clip together, so
 * the other methods take a non-null m_row0 as the sign that these can be used. Plain copies,
 * scaled copies and the first row of a fill all end in the target's WriteSpan, which clips, tests
 * the key and converts. Loading and AssignFrom call Reset first and then fill the pixels it made.
 */
#include "zelcore/ZelRawImage.h"

#include <algorithm>
#include <vector>

#include "zelcore/ZelDataDecoder.h"
#include "zelcore/ZelMem.h"
#include "zelcore/ZelPixelFormat.h"
#include "zelcore/ZelStream.h"

namespace {

constexpr ZelRect kNoClip{0, 0, -1, -1};

}  // namespace

ZelRawImage* ZelRawImage::Create() { return new ZelRawImage(); }

void ZelRawImage::Free() {
    ZelMem::Free(m_data);
    m_data = m_row0 = nullptr;
    m_width = m_height = m_pitch = m_bytesPerPixel = 0;
    m_clip = kNoClip;
    ZelImage::Free();
}

int32_t ZelRawImage::Reset(int32_t width, int32_t height, int32_t bitsPerPixel) {
    // The old pixels go before the new size is checked, so a refused call leaves an empty image
    // and not the former one.
    ZelMem::Free(m_data);
    m_data = m_row0 = nullptr;
    m_width = m_height = m_pitch = 0;
    m_clip = kNoClip;
    m_bytesPerPixel = m_bitsPerPixel = 0;
    int32_t bytes = ZelPixelFormat::BytesPerPixel(bitsPerPixel);
    // Rounds the row up to a multiple of m_rowAlign: 5 pixels of 2 bytes take 10 bytes, and (10 +
    // 3) / 4 * 4 gives a pitch of 12. The sum is done in 64 bits because width has not been
    // checked yet.
    int64_t pitch = (int64_t(std::max(width, 0)) * bytes + m_rowAlign - 1) / m_rowAlign * m_rowAlign;
    if (!bytes || width > kMaxSide || height > kMaxSide || pitch * std::max(height, 0) > kMaxBytes) return -1;
    m_bytesPerPixel = bytes;
    m_bitsPerPixel = bitsPerPixel;
    // The format is already stored here, so an image without pixels still reports the one it was
    // given.
    if (width <= 0 || height <= 0) return 0;
    int64_t size = pitch * height;
    m_data = static_cast<uint8_t*>(ZelMem::Alloc(size_t(size)));
    ZelMem::Set(m_data, 0, size_t(size));
    m_row0 = m_data;
    m_width = width;
    m_height = height;
    m_pitch = int32_t(pitch);
    m_clip = ZelRect(0, 0, width - 1, height - 1);
    return 0;
}

int32_t ZelRawImage::SaveToStream(ZelStream* stream) {
    if (!stream) return -1;
    // An image without pixels is written as 0 x 0 with an empty payload, which LoadFmStream reads
    // back as an empty image.
    int32_t width = m_row0 ? m_width : 0, height = m_row0 ? m_height : 0;
    int32_t rowBytes = width * m_bytesPerPixel;
    bool ok = stream->WriteInt(width) == 1 && stream->WriteInt(height) == 1 && stream->WriteInt(m_bitsPerPixel) == 1 &&
              stream->WriteInt(kStoredPayload) == 1 && stream->WriteInt(rowBytes * height) == 1;
    // Rows are written one at a time to leave out the padding between rowBytes and m_pitch.
    for (int32_t y = 0; ok && y < height && rowBytes > 0; ++y) ok = stream->Write(Address(0, y), rowBytes, 1) == 1;
    return ok ? 0 : -1;
}

int32_t ZelRawImage::LoadFmStream(ZelStream* stream) {
    if (!stream) return -1;
    // A stream that ends inside the header reads zeros there, which no
    // format accepts or the payload then fails on.
    int32_t width = stream->ReadInt(), height = stream->ReadInt(), format = stream->ReadInt();
    // Negative sides are refused here because Reset would take them for an empty image and return
    // 0.
    if (width < 0 || height < 0 || Reset(width, height, format) != 0) {
        Reset(0, 0, 0);
        return -1;
    }
    int32_t rowBytes = m_width * m_bytesPerPixel;
    int32_t size = rowBytes * m_height;
    // The payload decodes to packed rows; a shorter one leaves the rest zero.
    std::vector<uint8_t> packed(m_pitch == rowBytes ? 0 : size_t(size));
    // Without row padding the payload decodes straight into the pixels. Otherwise, as with rows of
    // 10 bytes at a pitch of 12, it goes to the packed buffer and is spread out row by row below.
    uint8_t* out = packed.empty() ? m_row0 : packed.data();
    if (ZelDataDecoder::DecodeDataFromStream(stream, out, size) < 0) {
        Reset(0, 0, 0);
        return -1;
    }
    for (int32_t y = 0; !packed.empty() && y < m_height; ++y)
        ZelMem::Copy(Address(0, y), &packed[size_t(y) * size_t(rowBytes)], size_t(rowBytes));
    return 0;
}

uint8_t* ZelRawImage::LockData(int32_t x, int32_t y) { return Address(x, y); }

uint8_t* ZelRawImage::Address(int32_t x, int32_t y) const {
    if (!m_row0 || x < 0 || y < 0 || x >= m_width || y >= m_height) return nullptr;
    return m_row0 + ptrdiff_t(y) * m_pitch + ptrdiff_t(x) * m_bytesPerPixel;
}

int32_t ZelRawImage::GetPixelFormat() const {
    if (ZelPixelFormat::BytesPerPixel(m_bitsPerPixel) == m_bytesPerPixel) return m_bitsPerPixel;
    return ZelPixelFormat::ForBytes(m_bytesPerPixel);
}

void ZelRawImage::WriteSpan(int32_t x, int32_t y, const uint8_t* src, int32_t srcStep, int32_t n, int32_t srcFormat,
                            const ZelPalette* srcPalette, bool keyed, uint32_t key) {
    if (!m_row0 || n <= 0 || y < m_clip.top || y > m_clip.bottom) return;
    // The ends of the span are worked out in 64 bits, so x + n - 1 cannot overflow for a span far
    // outside the clip.
    int64_t first = std::max<int64_t>(x, m_clip.left);
    int64_t last = std::min<int64_t>(int64_t(x) + n - 1, m_clip.right);
    if (last < first) return;
    // Skips the source pixels cut off on the left: with x = -3, a clip starting at 0 and a step of
    // 2, src moves on by 6 bytes. A step of 0 stays on its one pixel.
    src += (first - x) * srcStep;
    int32_t count = int32_t(last - first + 1);
    int32_t bytes = m_bytesPerPixel;
    int32_t format = GetPixelFormat();
    int32_t srcBytes = ZelPixelFormat::BytesPerPixel(srcFormat);
    uint8_t* dst = Address(int32_t(first), y);
    // Whole pixels are moved unread when both sides have the same layout; palettes are not
    // consulted then. A step of 0 never matches bytes, so a repeated pixel takes the loop below.
    if (!keyed && srcStep == bytes && srcBytes == bytes &&
        ZelPixelFormat::Canonical(srcFormat) == ZelPixelFormat::Canonical(format)) {
        ZelMem::Move(dst, src, size_t(count) * size_t(bytes));
        return;
    }
    key = ZelPixelFormat::Mask(srcBytes, key);
    for (int32_t i = 0; i < count; ++i, src += srcStep, dst += bytes) {
        uint32_t v = ZelPixelFormat::Read(src, srcBytes);
        // The key is compared in the source format, before conversion, and a match leaves the
        // target pixel as it was.
        if (keyed && v == key) continue;
        ZelPixelFormat::Write(dst, bytes, ZelPixelFormat::Convert(v, srcFormat, srcPalette, format, m_palette.Get()));
    }
}

int32_t ZelRawImage::BltTo(ZelRawImage* target, int32_t dx, int32_t dy, int32_t width, int32_t height, int32_t sx,
                           int32_t sy, uint32_t mode, intptr_t extra) {
    if (!m_row0 || !target) return -1;
    // The source rectangle is cut to the image, moving the destination along.
    int64_t x0 = sx, y0 = sy, x1 = int64_t(sx) + width, y1 = int64_t(sy) + height;
    int64_t tx = dx, ty = dy;
    // The destination has to move before x0 is cleared. With sx = -2, dx = 10 and width = 5, tx
    // becomes 12, x0 becomes 0 and the three source columns 0 to 2 remain.
    if (x0 < 0) tx -= x0, x0 = 0;
    if (y0 < 0) ty -= y0, y0 = 0;
    x1 = std::min<int64_t>(x1, m_width);
    y1 = std::min<int64_t>(y1, m_height);
    if (x1 <= x0 || y1 <= y0) return 0;
    // Rows outside the target's clip are skipped before any pixel is looked at.
    int64_t rowFirst = std::max<int64_t>(y0, y0 + target->m_clip.top - ty);
    // Source row y lands on target row ty + (y - y0); this solves that for the clip's last row,
    // plus one as rowEnd is exclusive. With y0 = 0, ty = 10 and a clip bottom of 11, rows 0 and 1
    // remain.
    int64_t rowEnd = std::min<int64_t>(y1, y0 + int64_t(target->m_clip.bottom) + 1 - ty);
    if (rowEnd <= rowFirst || tx > INT32_MAX) return 0;
    int32_t n = int32_t(x1 - x0);
    bool keyed = mode == kBltKey;
    uint32_t key = uint32_t(uintptr_t(extra));
    int32_t format = GetPixelFormat();
    // Onto itself: each row goes through a copy, and rows run against the
    // direction of the move so that none is read after it was written.
    std::vector<uint8_t> row(target == this ? size_t(n) * size_t(m_bytesPerPixel) : 0);
    // Moving rows 0 to 3 down by one must start with row 3, since writing row 0 onto row 1 first
    // would lose row 1.
    bool upwards = target == this && ty > y0;
    for (int64_t i = 0; i < rowEnd - rowFirst; ++i) {
        int64_t y = upwards ? rowEnd - 1 - i : rowFirst + i;
        const uint8_t* src = Address(int32_t(x0), int32_t(y));
        if (!row.empty()) {
            ZelMem::Copy(row.data(), src, row.size());
            src = row.data();
        }
        target->WriteSpan(int32_t(tx), int32_t(ty + (y - y0)), src, m_bytesPerPixel, n, format, m_palette.Get(), keyed,
                          key);
    }
    return 0;
}

int32_t ZelRawImage::SBltTo(ZelRawImage* target, int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx,
                            int32_t sy, int32_t sw, int32_t sh, uint32_t key) {
    if (!m_row0 || !target) return -1;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return 0;
    if (target == this) {
        // Scaling within one image reads from a copy.
        ZelRawImage* copy = Create();
        // The copy hands its own palette to WriteSpan as the source palette, so it needs this
        // image's.
        copy->SetPal(m_palette.Get());
        int32_t r = copy->AssignFrom(this, GetPixelFormat());
        // The copy is never the target, so this call goes on to the scaling below and does not
        // copy again.
        if (r == 0) r = copy->SBltTo(target, dx, dy, dw, dh, sx, sy, sw, sh, key);
        copy->Release();
        return r;
    }
    const ZelRect& clip = target->m_clip;
    // Destination pixel i samples the source at the centre of its cell.
    auto sample = [](int64_t i, int64_t s, int64_t d) { return (2 * i + 1) * s / (2 * d); };
    // Only destination cells inside the clip are visited, so the work and the row buffer follow
    // the visible part and not dw and dh.
    int64_t colFirst = std::max<int64_t>(0, int64_t(clip.left) - dx);
    int64_t colLast = std::min<int64_t>(int64_t(dw) - 1, int64_t(clip.right) - dx);
    int64_t rowFirst = std::max<int64_t>(0, int64_t(clip.top) - dy);
    int64_t rowLast = std::min<int64_t>(int64_t(dh) - 1, int64_t(clip.bottom) - dy);
    if (colLast < colFirst || rowLast < rowFirst) return 0;
    int32_t format = GetPixelFormat();
    std::vector<uint8_t> row(size_t(colLast - colFirst + 1) * size_t(m_bytesPerPixel));
    for (int64_t j = rowFirst; j <= rowLast; ++j) {
        int64_t y = sy + sample(j, sh, dh);
        if (y < 0 || y >= m_height) continue;
        // Source columns grow with i, so the pixels inside the image form one run.
        int64_t runFirst = -1, count = 0;
        for (int64_t i = colFirst; i <= colLast; ++i) {
            int64_t x = sx + sample(i, sw, dw);
            if (x < 0 || x >= m_width) {
                // Past the right edge no later column can come back inside; before the left edge
                // the search goes on.
                if (runFirst >= 0) break;
                continue;
            }
            if (runFirst < 0) runFirst = i;
            ZelMem::Copy(&row[size_t(count++) * size_t(m_bytesPerPixel)], Address(int32_t(x), int32_t(y)),
                         size_t(m_bytesPerPixel));
        }
        // A key of 0 means no key here, while BltTo decides by its mode and can therefore skip
        // pixels of value 0.
        if (count > 0)
            target->WriteSpan(int32_t(dx + runFirst), int32_t(dy + j), row.data(), m_bytesPerPixel, int32_t(count),
                              format, m_palette.Get(), key != 0, key);
    }
    return 0;
}

int32_t ZelRawImage::FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
    if (!m_row0) return -1;
    int32_t left = std::max(x1, m_clip.left), right = std::min(x2, m_clip.right);
    int32_t top = std::max(y1, m_clip.top), bottom = std::min(y2, m_clip.bottom);
    if (right < left || bottom < top) return 0;
    uint8_t pixel[4];
    ZelPixelFormat::Write(pixel, m_bytesPerPixel, colour);
    // The step of 0 repeats the one pixel along the top row. The rectangle is already cut to the
    // clip, so the whole row is written and can serve as the pattern for the rows below.
    WriteSpan(left, top, pixel, 0, right - left + 1, GetPixelFormat(), m_palette.Get(), false, 0);
    size_t rowBytes = size_t(right - left + 1) * size_t(m_bytesPerPixel);
    for (int32_t y = top + 1; y <= bottom; ++y) ZelMem::Copy(Address(left, y), Address(left, top), rowBytes);
    return 0;
}

void ZelRawImage::GetClip(ZelRect* clip) {
    if (clip) *clip = m_clip;
}

void ZelRawImage::SetClip(const ZelRect& clip) {
    // A rectangle wholly outside ends up inverted, such as 12 to 9 in an image 10 wide, and then
    // nothing is drawn.
    m_clip = ZelRect(std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, m_width - 1),
                     std::min(clip.bottom, m_height - 1));
}

void ZelRawImage::SetClipIn(const ZelRect& clip) {
    m_clip = ZelRect(std::max(clip.left, m_clip.left), std::max(clip.top, m_clip.top),
                     std::min(clip.right, m_clip.right), std::min(clip.bottom, m_clip.bottom));
}

void ZelRawImage::SetPixel(int32_t x, int32_t y, uint32_t rgb) {
    if (uint8_t* p = Address(x, y))
        ZelPixelFormat::Write(p, m_bytesPerPixel, ZelPixelFormat::FromRgb(GetPixelFormat(), rgb, m_palette.Get()));
}

uint32_t ZelRawImage::GetPixel(int32_t x, int32_t y) const {
    const uint8_t* p = Address(x, y);
    // This is the stored value in the image's own format, not the 0x00RRGGBB that SetPixel takes.
    return p ? ZelPixelFormat::Read(p, m_bytesPerPixel) : 0;
}

int32_t ZelRawImage::AssignFrom(ZelRawImage* source, int32_t bitsPerPixel) {
    // Reset would free the very pixels to be copied if source were this image.
    if (!source || source == this) return -1;
    if (Reset(source->GetWidth(), source->GetHeight(), bitsPerPixel) != 0) return -1;
    // An empty source counts as copied; BltTo would answer -1 for it.
    if (!m_row0) return 0;
    return source->BltTo(this, 0, 0, m_width, m_height, 0, 0, kBltCopy, 0);
}
