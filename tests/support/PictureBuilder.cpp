/*
 * Makes small pictures and encodes them in memory as JPEG, GIF or BMP, returning the file's bytes
 * as a string. Pictures hold 0x00RRGGBB pixels, and the paletted formats first gather the distinct
 * colours, then write each pixel as its position in that list. JPEG and GIF go through their
 * libraries; BMP data is built here and then put behind a common header, which needs the data's
 * final size.
 */
#include "support/PictureBuilder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <gif_lib.h>
#include <jpeglib.h>

namespace {

// Writes the low byte first, as BMP requires, whatever the machine's byte order: 0x1234 becomes 34
// 12.
void Put16(std::string& s, uint32_t v) {
    s += char(v & 0xFF);
    s += char(v >> 8 & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

std::vector<uint32_t> PaletteOf(const PictureBuilder::Picture& p, size_t most) {
    std::vector<uint32_t> palette;
    for (uint32_t c : p.pixels)
        if (std::find(palette.begin(), palette.end(), c) == palette.end()) palette.push_back(c);
    // Each index has to fit the pixel depth, so a picture with too many colours is refused rather
    // than reduced.
    if (palette.size() > most) throw std::runtime_error("too many colours for the depth");
    return palette;
}

uint32_t IndexOf(const std::vector<uint32_t>& palette, uint32_t c) {
    // A colour that is not in the palette gives palette.size(); Gif relies on this to detect that
    // there is no transparent colour.
    return uint32_t(std::find(palette.begin(), palette.end(), c) - palette.begin());
}

// File header, 40-byte info header and palette; the pixel data follows.
std::string BmpHeader(const PictureBuilder::Picture& p, int bits, uint32_t compression, bool topDown,
                      const std::vector<uint32_t>& palette, size_t dataSize) {
    // Palette entries take four bytes each, so two colours put the pixel data at 14 + 40 + 8 = 62.
    const uint32_t offset = 14 + 40 + uint32_t(palette.size()) * 4;
    std::string s = "BM";
    Put32(s, uint32_t(offset + dataSize));
    Put32(s, 0);
    Put32(s, offset);
    Put32(s, 40);
    Put32(s, uint32_t(p.width));
    // A negative height is how BMP marks rows stored top first.
    Put32(s, uint32_t(topDown ? -p.height : p.height));
    Put16(s, 1);
    Put16(s, uint32_t(bits));
    Put32(s, compression);
    Put32(s, uint32_t(dataSize));
    Put32(s, 2835);
    Put32(s, 2835);
    Put32(s, uint32_t(palette.size()));
    Put32(s, 0);
    // Low byte first, 0x00RRGGBB comes out as blue, green, red, zero, which is the palette's entry
    // order.
    for (uint32_t c : palette) Put32(s, c);
    return s;
}

int GifWrite(GifFileType* gif, const GifByteType* data, int n) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), size_t(n));
    // giflib takes a count other than n as a write error.
    return n;
}

}  // namespace

PictureBuilder::Picture PictureBuilder::Quarters(int32_t w, int32_t h, uint32_t tl, uint32_t tr, uint32_t bl,
                                                 uint32_t br) {
    // Odd sizes give the extra column or row to the right and bottom: with a width of 5, columns 0
    // and 1 are left, 2 to 4 right.
    Picture p{w, h, std::vector<uint32_t>(size_t(w) * size_t(h))};
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            p.pixels[size_t(y) * size_t(w) + size_t(x)] = y < h / 2 ? (x < w / 2 ? tl : tr) : (x < w / 2 ? bl : br);
    return p;
}

PictureBuilder::Picture PictureBuilder::Gradient(int32_t w, int32_t h) {
    // Red grows with x and green with y, each from 0 to 255, while blue stays 0x40. A width of 3
    // gives red 0, 127, 255; the max keeps a width or height of 1 from dividing by zero.
    Picture p{w, h, std::vector<uint32_t>(size_t(w) * size_t(h))};
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            p.pixels[size_t(y) * size_t(w) + size_t(x)] = uint32_t(x * 255 / std::max(1, w - 1)) << 16 |
                                                          uint32_t(y * 255 / std::max(1, h - 1)) << 8 | 0x40;
    return p;
}

std::string PictureBuilder::Jpeg(const Picture& p, int quality) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    // A null buffer of size 0 makes jpeg_mem_dest allocate one, which the caller must free once
    // the bytes are copied.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(p.width);
    info.image_height = JDIMENSION(p.height);
    info.input_components = 4;
    // On a little-endian machine a 0x00RRGGBB word lies in memory as B, G, R and an unused byte,
    // so the rows can be passed without conversion.
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const uint32_t* pixels = &p.pixels[size_t(info.next_scanline) * size_t(p.width)];
        JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<uint32_t*>(pixels));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<char*>(out), size);
    free(out);
    return bytes;
}

std::string PictureBuilder::Gif(const Picture& p, bool interlaced, uint32_t transparent) {
    std::vector<uint32_t> palette = PaletteOf(p, 256);
    std::string bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, GifWrite, &error);
    // giflib wants a power of two for the map size; 256 covers every palette allowed above.
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    for (size_t i = 0; i < palette.size(); ++i)
        map->Colors[i] =
            GifColorType{GifByteType(palette[i] >> 16), GifByteType(palette[i] >> 8), GifByteType(palette[i])};
    // The transparency extension belongs to GIF89a, and the version is written with the screen
    // descriptor, so it is chosen before that.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, p.width, p.height, 8, 0, map);
    uint32_t index = IndexOf(palette, transparent);
    if (index < palette.size()) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.TransparentColor = int(index);
        GifByteType block[4];
        EGifGCBToExtension(&control, block);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block);
    }
    EGifPutImageDesc(gif, 0, 0, p.width, p.height, interlaced, nullptr);
    std::vector<int32_t> order;
    if (interlaced) {
        // giflib writes lines in the order it gets them, so the four interlace passes are laid out
        // here. A height of 8 gives rows 0, 4, 2, 6, 1, 3, 5, 7.
        for (int32_t start : {0, 4, 2, 1}) {
            int32_t step = start == 0 || start == 4 ? 8 : start == 2 ? 4 : 2;
            for (int32_t y = start; y < p.height; y += step) order.push_back(y);
        }
    } else {
        for (int32_t y = 0; y < p.height; ++y) order.push_back(y);
    }
    std::vector<GifPixelType> line(size_t(p.width));
    for (int32_t y : order) {
        for (int32_t x = 0; x < p.width; ++x) line[size_t(x)] = GifPixelType(IndexOf(palette, p.At(x, y)));
        EGifPutLine(gif, line.data(), p.width);
    }
    EGifCloseFile(gif, &error);
    // The screen descriptor took its own copy of the map, so this one is still ours to free after
    // the close.
    GifFreeMapObject(map);
    return bytes;
}

std::string PictureBuilder::Bmp(const Picture& p, int bits, bool topDown) {
    std::vector<uint32_t> palette = bits <= 8 ? PaletteOf(p, size_t(1) << bits) : std::vector<uint32_t>();
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, which become 16
    // bytes.
    const size_t stride = (size_t(p.width) * size_t(bits) + 31) / 32 * 4;
    std::string data(stride * size_t(p.height), '\0');
    for (int32_t r = 0; r < p.height; ++r) {
        // r counts rows as stored in the file, y as they stand in the picture.
        int32_t y = topDown ? r : p.height - 1 - r;
        char* row = &data[size_t(r) * stride];
        for (int32_t x = 0; x < p.width; ++x) {
            uint32_t c = p.At(x, y);
            if (bits == 32) {
                std::memcpy(row + 4 * x, &c, 4);
            } else if (bits == 24) {
                row[3 * x] = char(c);
                row[3 * x + 1] = char(c >> 8);
                row[3 * x + 2] = char(c >> 16);
            } else {
                int perByte = 8 / bits;
                // The leftmost pixel takes the highest bits: at 4 bits x = 0 shifts by 4 and x = 1
                // by 0; at 1 bit x = 0 shifts by 7.
                int shift = 8 - bits * (x % perByte + 1);
                row[x / perByte] = char(uint8_t(row[x / perByte]) | IndexOf(palette, c) << shift);
            }
        }
    }
    return BmpHeader(p, bits, 0, topDown, palette, data.size()) + data;
}

std::string PictureBuilder::BmpRle(const Picture& p, int bits) {
    std::vector<uint32_t> palette = PaletteOf(p, size_t(1) << bits);
    const bool four = bits == 4;
    std::string data;
    auto index = [&](int32_t x, int32_t y) { return uint8_t(IndexOf(palette, p.At(x, y))); };
    for (int32_t y = p.height - 1; y >= 0; --y) {
        int32_t x = 0;
        while (x < p.width) {
            int32_t run = 1;
            while (x + run < p.width && run < 255 && index(x + run, y) == index(x, y)) ++run;
            int32_t literal = 0;
            // A literal piece stops before a pixel that equals its neighbour, leaving the pair to
            // the next run: 1 2 3 4 4 gives a literal of three, then a run of two.
            if (run == 1) {
                while (x + literal < p.width && literal < 255 &&
                       (x + literal + 1 >= p.width || index(x + literal + 1, y) != index(x + literal, y)))
                    ++literal;
            }
            // After a zero byte the counts 0, 1 and 2 are escape codes, so shorter stretches are
            // written as runs of one.
            if (literal >= 3) {
                data += '\0';
                data += char(literal);
                std::string bytes;
                for (int32_t i = 0; i < literal; ++i) {
                    uint8_t v = index(x + i, y);
                    // At 4 bits two pixels share a byte, first one high: 1, 2, 3 become 12 30.
                    if (!four) bytes += char(v);
                    else if (i % 2 == 0) bytes += char(v << 4);
                    else bytes.back() = char(uint8_t(bytes.back()) | v);
                }
                // Literal data must end on a 16-bit boundary; the count does not include the
                // padding.
                if (bytes.size() % 2) bytes += '\0';
                data += bytes;
                x += literal;
            } else {
                uint8_t v = index(x, y);
                data += char(run);
                data += char(four ? (v << 4 | v) : v);
                x += run;
            }
        }
        // Zero, zero ends a row. The explicit length is needed because the literal starts with a
        // zero byte.
        data += std::string("\0\0", 2);
    }
    data += std::string("\0\1", 2);
    // Compression 1 is RLE8 and 2 is RLE4; such bitmaps cannot be top-down.
    return BmpHeader(p, bits, four ? 2 : 1, false, palette, data.size()) + data;
}

::testing::AssertionResult PictureBuilder::Near(uint32_t got, uint32_t want, int tolerance) {
    for (int shift : {0, 8, 16}) {
        int a = int(got >> shift & 0xFF), b = int(want >> shift & 0xFF);
        if (std::abs(a - b) > tolerance)
            return ::testing::AssertionFailure() << std::hex << got << " is not near " << want;
    }
    return ::testing::AssertionSuccess();
}
