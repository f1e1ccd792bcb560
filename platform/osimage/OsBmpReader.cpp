#include "osimage/OsBmpReader.h"

#include <algorithm>

#include "osimage/OsPicture.h"

namespace {

constexpr size_t kFileHeader = 14;
constexpr uint32_t kCoreHeader = 12;
constexpr uint32_t kInfoHeader = 40;
enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2 };

uint32_t U16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t U32(const uint8_t* p) { return U16(p) | U16(p + 2) << 16; }

// The header fields, checked against each other and against the file.
struct Header {
    int64_t width = 0;
    int64_t height = 0;  // rows, always positive here
    bool topDown = false;
    uint32_t bits = 0;
    uint32_t compression = kRgb;
    uint32_t palette[256] = {};
    uint32_t paletteCount = 0;
    size_t pixelsAt = 0;  // offset of the pixel data
};

// The bytes of one uncompressed row, padded to 4.
uint64_t Stride(const Header& h) { return (uint64_t(h.width) * h.bits + 31) / 32 * 4; }

bool ReadHeader(const uint8_t* data, size_t size, Header* h) {
    if (size < kFileHeader + 4 || data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t infoSize = U32(data + kFileHeader);
    if (infoSize != kCoreHeader && infoSize < kInfoHeader) return false;
    if (uint64_t(kFileHeader) + infoSize > size) return false;
    const uint8_t* info = data + kFileHeader;
    uint32_t planes;
    uint32_t used = 0;
    size_t entrySize;
    if (infoSize == kCoreHeader) {
        h->width = U16(info + 4);
        h->height = U16(info + 6);
        planes = U16(info + 8);
        h->bits = U16(info + 10);
        entrySize = 3;
    } else {
        h->width = int32_t(U32(info + 4));
        h->height = int32_t(U32(info + 8));
        planes = U16(info + 12);
        h->bits = U16(info + 14);
        h->compression = U32(info + 16);
        used = U32(info + 32);
        entrySize = 4;
    }
    if (h->height < 0) {
        h->topDown = true;
        h->height = -h->height;  // 64 bits: INT_MIN has a value here too
    }
    if (planes != 1 || !OsPicture::SizeAllowed(h->width, h->height)) return false;
    switch (h->compression) {
        case kRgb:
            if (h->bits != 1 && h->bits != 4 && h->bits != 8 && h->bits != 24 && h->bits != 32) return false;
            break;
        case kRle8:
        case kRle4:
            if (h->bits != (h->compression == kRle8 ? 8u : 4u) || h->topDown) return false;
            break;
        default:
            return false;
    }
    if (h->bits <= 8) {
        uint32_t full = 1u << h->bits;
        h->paletteCount = used == 0 ? full : used;
        if (h->paletteCount > 256) return false;
        // A count above what the depth can index is allowed; the extra
        // entries are never looked up.
        const uint64_t paletteAt = kFileHeader + uint64_t(infoSize);
        if (paletteAt + uint64_t(h->paletteCount) * entrySize > size) return false;
        for (uint32_t i = 0; i < h->paletteCount; ++i) {
            const uint8_t* e = data + paletteAt + i * entrySize;
            h->palette[i] = uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0];
        }
    }
    const uint32_t offset = U32(data + 10);
    if (offset < kFileHeader + infoSize || offset >= size) return false;
    h->pixelsAt = offset;
    // Rows that the file cannot hold are refused before anything is made
    // for them.
    return h->compression != kRgb || h->pixelsAt + Stride(*h) * uint64_t(h->height) <= size;
}

uint32_t Entry(const Header& h, uint32_t index) { return index < h.paletteCount ? h.palette[index] : 0; }

void DecodeRows(const uint8_t* data, const Header& h, OsPicture* out) {
    const uint64_t stride = Stride(h);
    for (int64_t r = 0; r < h.height; ++r) {
        const uint8_t* src = data + h.pixelsAt + size_t(r) * stride;
        uint32_t* row = out->Row(int32_t(h.topDown ? r : h.height - 1 - r));
        switch (h.bits) {
            case 32:
                for (int64_t x = 0; x < h.width; ++x) row[x] = U32(src + 4 * x) & 0xFFFFFF;
                break;
            case 24:
                for (int64_t x = 0; x < h.width; ++x) {
                    const uint8_t* p = src + 3 * x;
                    row[x] = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
                }
                break;
            default: {
                const uint32_t perByte = 8 / h.bits;
                const uint32_t mask = (1u << h.bits) - 1;
                for (int64_t x = 0; x < h.width; ++x) {
                    uint32_t byte = src[x / perByte];
                    uint32_t shift = 8 - h.bits * (uint32_t(x % perByte) + 1);
                    row[x] = Entry(h, (byte >> shift) & mask);
                }
            }
        }
    }
}

// Run-length rows, bottom-up, over a picture filled with palette entry 0;
// runs past the row's end are cut there.
bool DecodeRle(const uint8_t* data, size_t size, const Header& h, OsPicture* out) {
    const bool four = h.compression == kRle4;
    size_t pos = h.pixelsAt;
    int64_t x = 0, y = 0;  // y counts rows from the bottom
    // Only the pixels inside the row are written; the rest of a run just
    // moves x, so a long stream of runs past the edge costs no loop.
    auto visible = [&](uint32_t n) -> uint32_t {
        if (y >= h.height || x >= h.width) return 0;
        return uint32_t(std::min<int64_t>(n, h.width - x));
    };
    auto put = [&](uint32_t index) { out->Row(int32_t(h.height - 1 - y))[x++] = Entry(h, index); };
    while (y < h.height) {
        if (pos + 2 > size) return false;
        const uint32_t count = data[pos], value = data[pos + 1];
        pos += 2;
        if (count > 0) {
            const uint32_t shown = visible(count);
            for (uint32_t i = 0; i < shown; ++i) put(four ? (i % 2 ? value & 15 : value >> 4) : value);
            x += count - shown;
            continue;
        }
        if (value == 0) {  // end of row
            x = 0;
            ++y;
        } else if (value == 1) {  // end of picture
            return true;
        } else if (value == 2) {  // move right and up
            if (pos + 2 > size) return false;
            x += data[pos];
            y += data[pos + 1];
            pos += 2;
        } else {  // value literal pixels, padded to a 16-bit boundary
            const size_t bytes = four ? (value + 1) / 2 : value;
            const size_t padded = (bytes + 1) & ~size_t(1);
            if (pos + padded > size) return false;
            const uint32_t shown = visible(value);
            for (uint32_t i = 0; i < shown; ++i) {
                uint32_t b = data[pos + (four ? i / 2 : i)];
                put(four ? (i % 2 ? b & 15 : b >> 4) : b);
            }
            x += value - shown;
            pos += padded;
        }
    }
    return true;
}

}  // namespace

bool OsBmpReader::ReadSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height) {
    Header h;
    if (!ReadHeader(data, size, &h)) return false;
    *width = int32_t(h.width);
    *height = int32_t(h.height);
    return true;
}

bool OsBmpReader::Decode(const uint8_t* data, size_t size, OsPicture* out) {
    Header h;
    if (!ReadHeader(data, size, &h)) return false;
    // Pixels a run-length stream skips keep palette entry 0.
    if (h.compression != kRgb) return out->Allocate(h.width, h.height, Entry(h, 0)) && DecodeRle(data, size, h, out);
    if (!out->Allocate(h.width, h.height)) return false;
    DecodeRows(data, h, out);
    return true;
}
