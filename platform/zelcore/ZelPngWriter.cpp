/*
 * Saves an image as RGB PNG through libpng. Write locks the image, converts its pixels to packed
 * rows in memory, then opens the file and passes the row pointers to WritePng. Success needs both
 * the encoding and the closing of the file to work.
 */
#include "zelcore/ZelPngWriter.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include "zelcore/ZelPixelFormat.h"
#include "zelcore/ZelRawImage.h"

namespace {

// libpng reports errors by longjmp; nothing with a destructor may live
// between setjmp and the calls that can fail, so the rows are built first.
bool WritePng(FILE* file, int32_t width, int32_t height, std::vector<png_bytep>& rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 at first; a later libpng error comes back here with another value and both
    // structures are freed. info is not changed after setjmp, so it is still valid then.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

int32_t ZelPngWriter::Write(ZelRawImage* image, const char* path) {
    if (!image || !path || !image->LockData(0, 0)) return -1;
    int32_t width = image->GetWidth(), height = image->GetHeight();
    int32_t format = image->GetPixelFormat();
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 3);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* out = &pixels[size_t(y) * size_t(width) * 3];
        // The row pointers lead into pixels, which must not be resized or freed before WritePng
        // returns.
        rows[size_t(y)] = out;
        for (int32_t x = 0; x < width; ++x, out += 3) {
            uint32_t rgb = ZelPixelFormat::ToRgb(format, image->GetPixel(x, y), image->GetPal());
            out[0] = uint8_t(rgb >> 16);
            out[1] = uint8_t(rgb >> 8);
            out[2] = uint8_t(rgb);
        }
    }
    // Opened only after the conversion, so an image that cannot be locked leaves an existing file
    // as it was.
    FILE* file = std::fopen(path, "wb");
    if (!file) return -1;
    bool ok = WritePng(file, width, height, rows);
    // fclose stands first so that it runs even after a failed encoding. It flushes buffered bytes,
    // so a full disk may show only here.
    ok = std::fclose(file) == 0 && ok;
    return ok ? 0 : -1;
}
