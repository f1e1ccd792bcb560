/*
 * Writes small images to a PNG file and reads them back, comparing the file with the pixels the
 * image itself reports. The formats take turns at one temporary path, which is removed at the end.
 * An image without pixels, a null image and a path that cannot be opened must give -1.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ImageFixtures.h"
#include "support/PngImage.h"
#include "zelcore/ZelPalette.h"
#include "zelcore/ZelPixelFormat.h"
#include "zelcore/ZelPngWriter.h"

namespace {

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
            // The image holds its own reference after SetPal, so the one from Create is given up
            // here.
            palette->Release();
        }
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 5; ++x) image->SetPixel(x, y, uint32_t(x * 0x330000 + y * 0x006600 + 0x11));
        ASSERT_EQ(ZelPngWriter::Write(image.get(), path.c_str()), 0);
        PngImage png;
        ASSERT_TRUE(png.Read(path));
        ASSERT_EQ(png.GetWidth(), 5u);
        ASSERT_EQ(png.GetHeight(), 3u);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 5; ++x) {
                // The expected colour comes from the stored pixel, not from the one passed to
                // SetPixel, because narrow formats lose bits: 0xFF8040 reads back as 0xFF8242 in
                // format 16.
                uint32_t want = ZelPixelFormat::ToRgb(format, image->GetPixel(x, y), image->GetPal());
                ASSERT_EQ(png.At(uint32_t(x), uint32_t(y)), want) << x << "," << y;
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
