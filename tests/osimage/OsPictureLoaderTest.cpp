/*
 * Runs JPEG, GIF and BMP bytes built in memory through the picture loader and checks the sizes and
 * pixels that come back, then writes JPEGs and reads them in again. PictureBuilder turns a known
 * Picture into file bytes, Decode feeds them to the loader, and ExpectSame compares the whole
 * result exactly while the JPEG tests sample a few points within a tolerance. The damage tests
 * start from a good file, cut it or patch header fields at fixed offsets, and expect a refusal.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "osimage/OsJpegWriter.h"
#include "osimage/OsPicture.h"
#include "osimage/OsPictureLoader.h"
#include "support/PictureBuilder.h"
#include "support/TempFolder.h"

namespace {

using Picture = PictureBuilder::Picture;

// Colours are 0xRRGGBB with the top byte clear, the form At returns.
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// A wanted size of 0 x 0 asks for the natural size, which is what most tests rely on.
bool Decode(const std::string& s, OsPicture* out, int32_t wantW = 0, int32_t wantH = 0) {
    return OsPictureLoader::Decode(Bytes(s), s.size(), wantW, wantH, out);
}

// The mask drops the fourth byte of the pixel, so comparisons don't depend on what the loader
// leaves there.
uint32_t At(const OsPicture& p, int32_t x, int32_t y) { return p.Row(y)[x] & 0xFFFFFF; }

// Each channel within tolerance (lossy coding).
void ExpectSame(const OsPicture& got, const Picture& want) {
    // The size is asserted first because a fatal failure leaves this helper at once, so the loop
    // below can't index a picture of another size. It leaves the helper alone; the calling test
    // goes on.
    ASSERT_EQ(got.Width(), want.width);
    ASSERT_EQ(got.Height(), want.height);
    for (int32_t y = 0; y < want.height; ++y)
        for (int32_t x = 0; x < want.width; ++x)
            ASSERT_EQ(At(got, x, y), want.At(x, y)) << "at " << x << "," << y;
}

// Overwrites four bytes in little-endian order, as BMP headers store them, and keeps the length as
// long as four bytes remain at that offset. The value 62 becomes 3E 00 00 00.
void Set32(std::string& s, size_t at, uint32_t v) {
    const char bytes[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    s.replace(at, 4, bytes, 4);
}

// Damaged data: no picture, though the header may still give the size.
struct Damage {
    const char* what;
    std::string bytes;
    // What ReadSize should return. It is true for data cut after a readable header, as in a JPEG
    // scan or run-length rows, but false for plain BMP rows cut short, since there the missing
    // bytes already count against the size.
    bool sizeReads;
};

// Both checks are non-fatal and carry the case's name, so one wrong case doesn't hide the next.
void ExpectRefused(const Damage& d) {
    int32_t w = 0, h = 0;
    EXPECT_EQ(OsPictureLoader::ReadSize(Bytes(d.bytes), d.bytes.size(), &w, &h), d.sizeReads) << d.what;
    OsPicture out;
    EXPECT_FALSE(Decode(d.bytes, &out)) << d.what;
}

// The offset of the first SOF0 segment's height field.
size_t JpegSizeField(const std::string& s) {
    // The marker takes two bytes, the segment length two and the sample precision one, which puts
    // the height at +5 and the width at +7. A result of 0 can stand for "not found" because a real
    // offset is at least 5.
    size_t at = s.find("\xFF\xC0");
    return at == std::string::npos ? 0 : at + 5;
}

}  // namespace

TEST(OsPictureLoader, JpegDecodesAtNaturalSizeAndAtTheLibrarysScales) {
    Picture p = PictureBuilder::Quarters(64, 48, kRed, kGreen, kBlue, kWhite);
    std::string jpeg = PictureBuilder::Jpeg(p);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(OsPictureLoader::ReadSize(Bytes(jpeg), jpeg.size(), &w, &h));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    // (wanted size) -> decoded size: the smallest of 1/2, 1/4, 1/8 that still
    // covers the wanted size; more than half decodes at natural size.
    const struct {
        // For 32 x 25, half size is 32 x 24 and one row too short, so the natural size is used.
        // For 17 x 3, a quarter is 16 wide and too narrow, so half is used. 1 x 1 stops at an
        // eighth, 8 x 6.
        int32_t wantW, wantH, gotW, gotH;
    } cases[] = {{0, 0, 64, 48}, {64, 48, 64, 48}, {40, 30, 64, 48}, {32, 24, 32, 24},
                 {32, 25, 64, 48}, {16, 12, 16, 12}, {8, 6, 8, 6},   {1, 1, 8, 6}, {17, 3, 32, 24}};
    for (const auto& c : cases) {
        OsPicture out;
        ASSERT_TRUE(Decode(jpeg, &out, c.wantW, c.wantH)) << c.wantW << "x" << c.wantH;
        EXPECT_EQ(out.Width(), c.gotW) << c.wantW << "x" << c.wantH;
        EXPECT_EQ(out.Height(), c.gotH) << c.wantW << "x" << c.wantH;
        // One sample falls in each quarter whatever the scale. At 8 x 6, qx is 2 and qy is 1,
        // giving columns 2 and 6 and rows 1 and 3, with row 3 the first of the lower half.
        const int32_t qx = out.Width() / 4, qy = out.Height() / 4;
        EXPECT_TRUE(PictureBuilder::Near(At(out, qx, qy), kRed, 16));
        EXPECT_TRUE(PictureBuilder::Near(At(out, 3 * qx, qy), kGreen, 16));
        EXPECT_TRUE(PictureBuilder::Near(At(out, qx, 3 * qy), kBlue, 16));
        EXPECT_TRUE(PictureBuilder::Near(At(out, 3 * qx, 3 * qy), kWhite, 16));
    }
}

TEST(OsPictureLoader, DamagedJpegsFailCleanly) {
    std::string good = PictureBuilder::Jpeg(PictureBuilder::Gradient(200, 150));
    const size_t sizeAt = JpegSizeField(good);
    const size_t scanAt = good.find("\xFF\xDA");
    // Both offsets must be real before they are used below, or the cases would patch and cut the
    // wrong bytes.
    ASSERT_NE(sizeAt, 0u);
    ASSERT_NE(scanAt, std::string::npos);
    // JPEG stores these fields high byte first, height before width. withSize(9000, 150) writes 00
    // 96 for the height and 23 28 for the width.
    auto withSize = [&](int w, int h) {
        std::string s = good;
        s[sizeAt] = char(h >> 8);
        s[sizeAt + 1] = char(h);
        s[sizeAt + 2] = char(w >> 8);
        s[sizeAt + 3] = char(w);
        return s;
    };
    // 8000 x 8000 keeps both sides under 8192, so it tests the limit on the pixel count by itself.
    // The cut at sizeAt ends the data right before the height, so no size can be read.
    const Damage cases[] = {
        {"cut in the middle of the data", good.substr(0, good.size() / 2), true},
        {"cut just after the header", good.substr(0, scanAt + 24), true},
        {"cut inside the header", good.substr(0, sizeAt), false},
        {"width 0", withSize(0, 150), false},
        {"height 0", withSize(200, 0), false},
        {"sides above 8192", withSize(9000, 150), false},
        {"more than 16 megapixels", withSize(8000, 8000), false},
        {"65535 square in a few hundred bytes", withSize(65535, 65535), false},
        {"the start marker alone", "\xFF\xD8\xFF", false},
    };
    for (const auto& c : cases) ExpectRefused(c);
}

TEST(OsPictureLoader, GifFirstFrameWithTransparencyAndInterlacing) {
    // Rows of their own colours show that interlaced rows land in place.
    Picture p{3, 11, {}};
    // Row y has red y * 20 and blue 7, so row 5 is 0x640007 and no two rows match. The single odd
    // pixel at (1, 5) is the one made transparent later.
    for (int32_t y = 0; y < 11; ++y)
        for (int32_t x = 0; x < 3; ++x) p.pixels.push_back(x == 1 && y == 5 ? 0x123456 : uint32_t(y * 20) << 16 | 7);
    // Interlaced rows are stored as 0 8, 4, 2 6 10, then 1 3 5 7 9; eleven rows are enough to put
    // something in each of the four passes.
    for (bool interlaced : {false, true}) {
        OsPicture out;
        ASSERT_TRUE(Decode(PictureBuilder::Gif(p, interlaced), &out)) << interlaced;
        ExpectSame(out, p);
        // The transparent colour becomes the white background.
        ASSERT_TRUE(Decode(PictureBuilder::Gif(p, interlaced, 0x123456), &out));
        EXPECT_EQ(At(out, 1, 5), kWhite);
        // A neighbour in the same row keeps its colour, which shows that transparency touched just
        // the matching index.
        EXPECT_EQ(At(out, 0, 5), p.At(0, 5));
    }
}

TEST(OsPictureLoader, DamagedGifsFailCleanly) {
    std::string good = PictureBuilder::Gif(PictureBuilder::Quarters(16, 16, kRed, kGreen, kBlue, kWhite), false);
    // The screen size sits right after the six-byte signature, low byte first, unlike the JPEG
    // fields. 9000 becomes 28 23.
    auto withScreen = [&](int w, int h) {
        std::string s = good;
        s[6] = char(w);
        s[7] = char(w >> 8);
        s[8] = char(h);
        s[9] = char(h >> 8);
        return s;
    };
    // Up to the first frame's descriptor: a screen and nothing to show.
    const size_t frameAt = good.find(',', 13 + 3 * 256);
    // The search starts after the 13 header bytes and a 256-entry palette of 3 bytes each, since a
    // palette byte could equal the comma that opens a frame.
    ASSERT_NE(frameAt, std::string::npos);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut inside the frame", good.substr(0, good.size() - 12)},
        {"no frame at all", good.substr(0, frameAt) + ";"},
        {"screen width 0", withScreen(0, 16)},
        {"screen 9000 wide", withScreen(9000, 16)},
        {"screen 8192 square (64 megapixels)", withScreen(8192, 8192)},
        {"the signature alone", "GIF89a"},
    };
    // The 8192-square case passes the limit on the sides and has to fail on its 67,108,864 pixels.
    for (const auto& c : cases) {
        OsPicture out;
        EXPECT_FALSE(Decode(c.bytes, &out)) << c.what;
    }
}

TEST(OsPictureLoader, BmpOfEveryDepthAndBothOrientations) {
    // Odd widths make every row padded.
    const Picture gradient = PictureBuilder::Gradient(5, 3);
    // Rows are stored in multiples of 4 bytes: five 24-bit pixels take 15 bytes in 16, nine 1-bit
    // pixels take 2 in 4, and seven 4-bit pixels leave half a byte over.
    const Picture two = PictureBuilder::Quarters(9, 4, kRed, kWhite, kWhite, kRed);
    Picture four = PictureBuilder::Quarters(7, 5, kRed, kGreen, kBlue, kWhite);
    Picture many = PictureBuilder::Gradient(7, 5);
    // Each picture fits the palette of its depth: two colours for 1 bit, four for 4 bits, and at
    // most 35 for 8 bits, as 7 x 5 has no more pixels.
    const struct {
        const Picture* picture;
        int bits;
    } cases[] = {{&gradient, 24}, {&gradient, 32}, {&two, 1}, {&four, 4}, {&many, 8}};
    for (const auto& c : cases) {
        // The expected picture is the same for both row orders, so a loader that ignored the
        // orientation would fail one of them.
        for (bool topDown : {false, true}) {
            OsPicture out;
            ASSERT_TRUE(Decode(PictureBuilder::Bmp(*c.picture, c.bits, topDown), &out)) << c.bits;
            ExpectSame(out, *c.picture);
        }
    }
}

TEST(OsPictureLoader, RunLengthBmps) {
    // Runs, literal pieces of odd and even lengths, and a run cut at the edge.
    Picture p = PictureBuilder::Quarters(11, 6, kRed, kGreen, kBlue, kWhite);
    // Indexes 3 to 5 are in row 0, and 14 to 17 are x 3 to 6 of row 1, as 14 - 11 = 3. That gives
    // three and then four neighbours of differing colours, which make poor runs.
    p.pixels[3] = kBlue;
    p.pixels[4] = kWhite;
    p.pixels[5] = kRed;
    p.pixels[14] = kGreen;
    p.pixels[15] = kBlue;
    p.pixels[16] = kWhite;
    p.pixels[17] = kRed;
    for (int bits : {8, 4}) {
        OsPicture out;
        ASSERT_TRUE(Decode(PictureBuilder::BmpRle(p, bits), &out)) << bits;
        ExpectSame(out, p);
    }
}

TEST(OsPictureLoader, RunLengthMovesAndRunsPastTheEdge) {
    // 4 x 2, palette [black, red]: bottom row "red red", then a move of 1
    // right and 1 up, then a run of 200 from x = 3 cut at the edge.
    Picture base{4, 2, std::vector<uint32_t>(8, 0)};
    std::string bmp = PictureBuilder::BmpRle(base, 8);
    // File header, info header and the first palette entry; the rest of the built file is
    // replaced.
    const size_t dataAt = 14 + 40 + 4;
    // The bytes read: run of 2 in colour 1, move by (1, 1), run of 200 in colour 1, end of
    // picture. The explicit length 10 is needed because the data contains zero bytes. The first
    // run ends at x = 2, so the move lands on x = 3 of the row above, where one pixel fits.
    std::string data("\x02\x01\x00\x02\x01\x01\xC8\x01\x00\x01", 10);
    std::string s = bmp.substr(0, dataAt);
    s[46] = 2;  // two palette entries
    // A palette entry is blue, green, red and a spare byte, so this one is red.
    s += std::string("\x00\x00\xFF\x00", 4) + data;
    // The added entry pushes the pixel data from 58 to 62, and the header must say so.
    Set32(s, 10, uint32_t(dataAt + 4));
    OsPicture out;
    ASSERT_TRUE(Decode(s, &out));
    // Rows are listed top first. Pixels the moves skip stay black.
    const uint32_t want[2][4] = {{0, 0, 0, kRed}, {kRed, kRed, 0, 0}};
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(At(out, x, y), want[y][x]) << x << "," << y;
}

TEST(OsPictureLoader, DamagedBmpsFailCleanly) {
    const std::string good = PictureBuilder::Bmp(PictureBuilder::Quarters(8, 8, kRed, kGreen, kBlue, kWhite), 8);
    const std::string rle = PictureBuilder::BmpRle(PictureBuilder::Quarters(8, 8, kRed, kGreen, kBlue, kWhite), 8);
    // The string is taken by value, so each case patches its own copy and good and rle stay
    // intact.
    auto with = [](std::string s, size_t at, uint32_t v) {
        Set32(s, at, v);
        return s;
    };
    auto with16 = [](std::string s, size_t at, uint32_t v) {
        s[at] = char(v);
        s[at + 1] = char(v >> 8);
        return s;
    };
    // Offsets patched here: 10 pixel start, 14 info header size, 18 width, 22 height, 26 planes,
    // 28 depth, 30 compression, 46 palette entries. A negative height means rows run top-down;
    // INT_MIN is tried because its negation doesn't fit in 32 bits.
    const Damage cases[] = {
        {"pixel rows cut short", good.substr(0, good.size() - 3), false},
        {"cut inside the palette", good.substr(0, 14 + 40 + 6), false},
        {"cut inside the info header", good.substr(0, 30), false},
        {"pixels said to start past the end", with(good, 10, uint32_t(good.size() + 10)), false},
        {"pixels said to start inside the header", with(good, 10, 20), false},
        {"a palette of 300 entries", with(good, 46, 300), false},
        {"width 0", with(good, 18, 0), false},
        {"width negative", with(good, 18, uint32_t(-8)), false},
        {"height 0", with(good, 22, 0), false},
        {"height INT_MIN", with(good, 22, uint32_t(INT_MIN)), false},
        {"sides above 8192", with(good, 18, 9000), false},
        {"more than 16 megapixels", with(with(good, 18, 8000), 22, 8000), false},
        {"16 bits per pixel", with16(good, 28, 16), false},
        {"2 planes", with16(good, 26, 2), false},
        {"unknown compression", with(good, 30, 3), false},
        {"an info header of 20 bytes", with(good, 14, 20), false},
        {"run-length data cut short", rle.substr(0, rle.size() - 6), true},
        {"run-length rows top-down", with(rle, 22, uint32_t(-8)), false},
        {"run-length at the wrong depth", with16(rle, 28, 4), false},
    };
    for (const auto& c : cases) ExpectRefused(c);
}

TEST(OsPictureLoader, SniffsByContentAndRefusesOversizedInput) {
    std::string gif = PictureBuilder::Gif(PictureBuilder::Quarters(4, 4, kRed, kGreen, kBlue, kWhite), false);
    EXPECT_EQ(OsPictureLoader::Sniff(Bytes(gif), gif.size()), OsPictureLoader::kGif);
    for (const std::string& junk : {std::string("<html>"), std::string("\x89PNG\r\n", 6), std::string("B")}) {
        OsPicture out;
        EXPECT_FALSE(Decode(junk, &out)) << junk;
    }
    std::string big = PictureBuilder::Bmp(PictureBuilder::Gradient(4, 4), 24);
    // The start is still a good BMP and the padding is zeros, so the size, one byte over the
    // limit, is the sole reason to refuse it.
    big.resize(OsPictureLoader::kMaxInput + 1);
    EXPECT_EQ(OsPictureLoader::Sniff(Bytes(big), big.size()), OsPictureLoader::kNone);
}

TEST(OsJpegWriter, WritesRowsEitherWayAndReportsFailure) {
    TempFolder folder;
    Picture p = PictureBuilder::Quarters(16, 16, kRed, kGreen, kBlue, kWhite);
    const uint8_t* top = reinterpret_cast<const uint8_t*>(p.pixels.data());
    const ptrdiff_t pitch = 16 * 4;
    // Bottom-up: row 0 is the last in memory, so the picture comes out flipped.
    for (bool bottomUp : {false, true}) {
        const std::string path = folder.OsPath(bottomUp ? "up.jpg" : "down.jpg");
        // Bottom-up passes the address of the last row, 15 * 64 = 960 bytes in, with a negative
        // pitch that steps back towards the start.
        ASSERT_TRUE(OsJpegWriter::Write(path.c_str(), 16, 16, bottomUp ? top + 15 * pitch : top,
                                        bottomUp ? -pitch : pitch));
        OsPicture out;
        ASSERT_TRUE(Decode(TempFolder::ReadFile(path), &out));
        // (4, 4) and (12, 12) are the middles of opposite quarters. Flipping swaps red with blue
        // and green with white.
        EXPECT_TRUE(PictureBuilder::Near(At(out, 4, 4), bottomUp ? kBlue : kRed, 16));
        EXPECT_TRUE(PictureBuilder::Near(At(out, 12, 12), bottomUp ? kGreen : kWhite, 16));
    }
    EXPECT_FALSE(OsJpegWriter::Write(folder.OsPath("no/such/folder.jpg").c_str(), 16, 16, top, pitch));
    EXPECT_FALSE(OsJpegWriter::Write(folder.OsPath("empty.jpg").c_str(), 0, 16, top, pitch));
    // A refused size must leave no image data at the path.
    EXPECT_EQ(TempFolder::ReadFile(folder.OsPath("empty.jpg")), "");
}
