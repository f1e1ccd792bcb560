#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "zelcore/ZelPalette.h"
#include "zelcore/ZelPixelFormat.h"
#include "zelcore/ZelPngWriter.h"

namespace {

// Reads a PNG back with libpng as 8-bit RGB; empty when it is no PNG.
std::vector<uint8_t> ReadRgb(const std::string& path, uint32_t* width, uint32_t* height) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    *width = image.width;
    *height = image.height;
    return pixels;
}

TEST(PngWriter, WritesWhatTheImageShowsInEveryFormat) {
    std::string path = testing::TempDir() + "zelcore_png_writer.png";
    for (int32_t format : {32, 24, 16, 15, 12, 8}) {
        SCOPED_TRACE(format);
        Held<ZelRawImage> image(ZelRawImage::Create());
        ASSERT_EQ(image->Reset(5, 3, format), 0);
        if (format == 8) {
            ZelPalette* palette = ZelPalette::Create();
            palette->Realloc(256);
            for (int32_t i = 0; i < 256; ++i) palette->GetEntries()[i] = uint32_t(i) * 0x010203 & 0xFFFFFF;
            image->SetPal(palette);
            palette->Release();
        }
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 5; ++x) image->SetPixel(x, y, uint32_t(x * 0x330000 + y * 0x006600 + 0x11));
        ASSERT_EQ(ZelPngWriter::Write(image.get(), path.c_str()), 0);
        uint32_t w = 0, h = 0;
        std::vector<uint8_t> rgb = ReadRgb(path, &w, &h);
        ASSERT_EQ(w, 5u);
        ASSERT_EQ(h, 3u);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 5; ++x) {
                uint32_t want = ZelPixelFormat::ToRgb(format, image->GetPixel(x, y), image->GetPal());
                const uint8_t* p = &rgb[size_t(y * 5 + x) * 3];
                ASSERT_EQ(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2], want) << x << "," << y;
            }
    }
    std::remove(path.c_str());
}

TEST(PngWriter, RefusesEmptyImagesAndUnwritablePaths) {
    Held<ZelRawImage> empty(ZelRawImage::Create());
    EXPECT_EQ(ZelPngWriter::Write(empty.get(), "/tmp/never.png"), -1);
    Held<ZelRawImage> image = Patterned(2, 2, 32);
    EXPECT_EQ(ZelPngWriter::Write(image.get(), "/nonexistent/dir/x.png"), -1);
    EXPECT_EQ(ZelPngWriter::Write(nullptr, "/tmp/never.png"), -1);
}

}  // namespace
