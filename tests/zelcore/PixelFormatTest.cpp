#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "zelcore/ZelPalette.h"
#include "zelcore/ZelPixelFormat.h"

namespace {

struct FormatCase {
    int32_t format;
    int32_t bytes;
    uint32_t rgb;     // 0x00RRGGBB given
    uint32_t pixel;   // its pixel value
    uint32_t back;    // the pixel read back as 0x00RRGGBB
};

TEST(PixelFormat, ConvertsEachFormatBothWays) {
    const FormatCase cases[] = {
        {12, 2, 0xFF8040, 0x0F84, 0xFF8844},
        {15, 2, 0xFF8040, 0x7E08, 0xFF8442},
        {16, 2, 0xFF8040, 0xFC08, 0xFF8242},
        {16, 2, 0xFF0000, 0xF800, 0xFF0000},  // pure red survives the round trip
        {128, 2, 0xFF0000, 0xF800, 0xFF0000},  // the animated image's resting word reads as 16
        {24, 3, 0x123456, 0x123456, 0x123456},
        {32, 4, 0x123456, 0x123456, 0x123456},
        {8, 1, 0xFF8040, 0xF1, 0xFF9255},  // RGB 3-3-2 without a palette
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(ZelPixelFormat::BytesPerPixel(c.format), c.bytes);
        EXPECT_EQ(ZelPixelFormat::FromRgb(c.format, c.rgb, nullptr), c.pixel);
        EXPECT_EQ(ZelPixelFormat::ToRgb(c.format, c.pixel, nullptr), c.back);
    }
    for (int32_t refused : {0, 1, 4, 17, 31, 33, 64})
        EXPECT_EQ(ZelPixelFormat::BytesPerPixel(refused), 0) << refused;
}

TEST(PixelFormat, ThirtyTwoBitPixelsIgnoreTheTopByte) {
    uint8_t bytes[4];
    ZelPixelFormat::Write(bytes, 4, 0xAB123456);
    EXPECT_EQ(bytes[3], 0xAB);
    EXPECT_EQ(ZelPixelFormat::Read(bytes, 4), 0x123456u);
}

TEST(PixelFormat, PaletteIndicesUseTheirEntries) {
    Held<ZelPalette> palette(ZelPalette::Create());
    palette->Realloc(3);
    palette->GetEntries()[0] = 0x000000;
    palette->GetEntries()[1] = 0xFF0000;
    palette->GetEntries()[2] = 0x00FF00;
    // Towards a palette: the nearest entry.
    EXPECT_EQ(ZelPixelFormat::FromRgb(8, 0xE01010, palette.get()), 1u);
    EXPECT_EQ(ZelPixelFormat::Convert(0x07E0, 16, nullptr, 8, palette.get()), 2u);
    // From a palette: the entry is taken as the target's pixel as it stands,
    // so an owner can prepare a palette in the target's format.
    EXPECT_EQ(ZelPixelFormat::Convert(1, 8, palette.get(), 32, nullptr), 0xFF0000u);
    palette->GetEntries()[1] = 0xF800;
    EXPECT_EQ(ZelPixelFormat::Convert(1, 8, palette.get(), 16, nullptr), 0xF800u);
    EXPECT_EQ(ZelPixelFormat::Convert(1, 8, palette.get(), 8, nullptr), 1u);
}

TEST(Palette, NearestIndexAndSizes) {
    Held<ZelPalette> palette(ZelPalette::Create());
    EXPECT_EQ(palette->GetIndex(0xFFFFFF), 0);  // empty
    EXPECT_EQ(palette->Realloc(257), -1);
    EXPECT_EQ(palette->Realloc(-1), -1);
    ASSERT_EQ(palette->Realloc(256), 0);
    for (int32_t i = 0; i < 256; ++i) palette->GetEntries()[i] = uint32_t(i) * 0x010101;  // grey ramp
    EXPECT_EQ(palette->GetIndex(0x808080), 128);
    EXPECT_EQ(palette->GetIndex(0x7F8081), 128);
    EXPECT_EQ(palette->GetEntry(300), 0u);
    // Growing keeps the entries and zeroes the new ones.
    palette->Realloc(2);
    palette->Realloc(4);
    EXPECT_EQ(palette->GetEntry(1), 0x010101u);
    EXPECT_EQ(palette->GetEntry(3), 0u);
}

}  // namespace
