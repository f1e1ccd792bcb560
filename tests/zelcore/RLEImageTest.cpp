/*
 * Builds run-length images from hand-made op words and checks how they are drawn, clipped, keyed,
 * refused, saved and loaded. Runs collects the words, the Image helpers copy them as bytes into an
 * image, and Draw blits that image onto a filled 32-bit target and turns the pixels into letters,
 * so expected pictures can be written as text. Damage is judged by the return value and by what
 * had been drawn before it was met.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ImageFixtures.h"
#include "zelcore/ZelRLEImage.h"

namespace {

// Differs from the pixel values 1 to 7 that the pictures use, so an untouched pixel cannot pass
// for a drawn one.
constexpr uint32_t kBackground = 0xEEEEEE;

// Builds run-length data as 32-bit words.
struct Runs {
    std::vector<uint32_t> words;
    Runs& Skip(uint32_t n) { return Op(ZelRLEImage::kSkip, n); }
    Runs& Fill(uint32_t n, uint32_t pixel) { return Op(ZelRLEImage::kFill, n).Word(pixel); }
    // 32-bit pixels, one word each.
    Runs& Copy(std::initializer_list<uint32_t> pixels) {
        Op(ZelRLEImage::kCopy, uint32_t(pixels.size()));
        for (uint32_t p : pixels) Word(p);
        return *this;
    }
    // Appends the op word alone, which lets a test promise more than it delivers: Op(kCopy, 3)
    // followed by one Word announces three pixels and supplies one.
    Runs& Op(ZelRLEImage::Op type, uint32_t n) { return Word(ZelRLEImage::MakeOp(type, n)); }
    Runs& Word(uint32_t w) {
        words.push_back(w);
        return *this;
    }
};

Held<ZelRLEImage> Image(int32_t w, int32_t h, int32_t format, const std::vector<uint8_t>& data) {
    Held<ZelRLEImage> image(ZelRLEImage::Create());
    // ResetData returns the block to fill, or null for a format or size it refuses, so callers
    // must pass values it accepts. The block is as long as the data, which keeps the copy below
    // within it.
    uint8_t* block = image->ResetData(w, h, format, 0, int32_t(data.size()));
    std::copy(data.begin(), data.end(), block);
    return image;
}

Held<ZelRLEImage> Image(int32_t w, int32_t h, const Runs& runs) {
    std::vector<uint8_t> bytes;
    for (uint32_t word : runs.words)
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(word >> (8 * i)));
    // In format 32 a pixel is exactly one word, so runs built from words need no padding.
    return Image(w, h, 32, bytes);
}

// The image drawn onto a w x h target: a row of text each, '.' where the
// background shows, else the letter of the pixel value (1 is A).
std::vector<std::string> Draw(ZelRLEImage* image, int32_t w, int32_t h, int32_t dx = 0, int32_t dy = 0,
                              int32_t sx = 0, int32_t sy = 0, ZelRect clip = {0, 0, 99, 99}, uint32_t mode = 0,
                              intptr_t key = 0, int32_t* result = nullptr) {
    Held<ZelRawImage> target(ZelRawImage::Create());
    target->Reset(w, h, 32);
    // The background goes in before the clip is set, because FillRect draws only inside the clip;
    // otherwise the pixels outside it would not read as '.'.
    target->FillRect(0, 0, w - 1, h - 1, kBackground);
    target->SetClip(clip);
    // The region always has the full size of the image, even with a moved source origin, so a
    // nonzero sx or sy makes it reach past the image and relies on the blit to cut it.
    int32_t r = image->BltTo(target.get(), dx, dy, image->GetWidth(), image->GetHeight(), sx, sy, mode, key);
    if (result) *result = r;
    std::vector<std::string> rows;
    for (int32_t y = 0; y < h; ++y) {
        std::string row;
        for (int32_t x = 0; x < w; ++x) {
            uint32_t p = target->GetPixel(x, y);
            row += p == kBackground ? '.' : char('A' + p - 1);
        }
        rows.push_back(row);
    }
    return rows;
}

using Rows = std::vector<std::string>;

TEST(RLEImage, DecodesSkipCopyFillAndRowEnds) {
    // Row 0: skip 1, copy A B, fill C x 2 (reaches the width: the row ends).
    // Row 1: skip 0 (all transparent).
    // Row 2: fill D x 9 (cut at the width), then a copy that starts row 3
    //        of a 3-row image: never drawn.
    Held<ZelRLEImage> image =
        Image(5, 3, Runs().Skip(1).Copy({1, 2}).Fill(2, 3).Skip(0).Fill(9, 4).Copy({5}));
    EXPECT_EQ(Draw(image.get(), 5, 3), (Rows{".ABCC", ".....", "DDDDD"}));
    // The 5-argument form draws the whole image.
    Held<ZelRawImage> target(ZelRawImage::Create());
    target->Reset(5, 3, 32);
    EXPECT_EQ(image->BltTo(target.get(), 0, 0, ZelImage::kBltCopy, 0), 0);
    EXPECT_EQ(target->GetPixel(1, 0), 1u);
}

TEST(RLEImage, FourZeroBytesAreATransparentPixel) {
    // Starting r at -2, which is neither result a blit gives here, shows that the value checked
    // below was really stored by Draw.
    Held<ZelRLEImage> image = Image(1, 1, 16, {0, 0, 0, 0});
    int32_t r = -2;
    EXPECT_EQ(Draw(image.get(), 1, 1, 0, 0, 0, 0, {0, 0, 99, 99}, 0, 0, &r), (Rows{"."}));
    EXPECT_EQ(r, 0);
}

TEST(RLEImage, ClipsToTheRegionAndTheTargetClip) {
    // The rows are ABCD, EEEE and .FG. on a width of 4. The first two end by reaching the width;
    // the third stops at column 3, so it needs the closing skip of 0.
    Held<ZelRLEImage> image = Image(4, 3, Runs().Copy({1, 2, 3, 4}).Fill(4, 5).Skip(1).Copy({6, 7}).Skip(0));
    struct Case {
        const char* name;
        int32_t dx, dy, sx, sy;
        ZelRect clip;
        Rows rows;
    };
    // With dx -2 and dy -1, target row 0 shows source row 1 from column 2 on, giving EE, and row 1
    // shows only G. With both source origins at -1, the region covers source columns -1 to 2 and
    // rows -1 to 1, so D and the last row fall outside it and the rest moves one pixel right and
    // down.
    const Case cases[] = {
        {"whole", 0, 0, 0, 0, {0, 0, 99, 99}, {"ABCD.", "EEEE.", ".FG.."}},
        {"shifted right and down", 1, 1, 0, 0, {0, 0, 99, 99}, {".....", ".ABCD", ".EEEE"}},
        {"off the left and top", -2, -1, 0, 0, {0, 0, 99, 99}, {"EE...", "G....", "....."}},
        {"source origin inside", 0, 0, 1, 1, {0, 0, 99, 99}, {"EEE..", "FG...", "....."}},
        {"clip", 0, 0, 0, 0, {1, 1, 2, 2}, {".....", ".EE..", ".FG.."}},
        {"negative source origin", 0, 0, -1, -1, {0, 0, 99, 99}, {".....", ".ABC.", ".EEE."}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Draw(image.get(), 5, 3, c.dx, c.dy, c.sx, c.sy, c.clip), c.rows) << c.name;
}

TEST(RLEImage, ColourKeySkipsLiteralAndFilledPixels) {
    // The key value 2 occurs both as a copied pixel and as a fill, so both paths have to honour
    // it; without kBltKey the same pixels are drawn.
    Held<ZelRLEImage> image = Image(4, 1, Runs().Copy({1, 2}).Fill(2, 2));
    EXPECT_EQ(Draw(image.get(), 4, 1, 0, 0, 0, 0, {0, 0, 99, 99}, ZelImage::kBltKey, 2), (Rows{"A..."}));
    EXPECT_EQ(Draw(image.get(), 4, 1), (Rows{"ABBB"}));
}

TEST(RLEImage, DamagedDataStopsCleanly) {
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        int32_t result;
        Rows rows;
    };
    auto words = [](const Runs& r) {
        std::vector<uint8_t> b;
        for (uint32_t w : r.words)
            for (int i = 0; i < 4; ++i) b.push_back(uint8_t(w >> (8 * i)));
        return b;
    };
    std::vector<uint8_t> partialWord = words(Runs().Fill(3, 1));
    // Two bytes are half an op word. They follow a complete row, so that row must remain drawn
    // although the result is -1.
    partialWord.insert(partialWord.end(), {0x01, 0x00});
    // Running out of data between two ops is a normal end and leaves the remaining rows
    // transparent, but running out inside an op gives -1, and nothing of that op is drawn. The
    // count 0x3FFFFFFF takes 4294967292 bytes at 4 a pixel, which does not fit a signed 32-bit
    // size. As a skip the same count is harmless: it ends row 0, and the fill lands in row 1.
    const Case cases[] = {
        {"copy longer than the data", words(Runs().Fill(3, 1).Op(ZelRLEImage::kCopy, 3).Word(2)), -1, {"AAA", "..."}},
        {"copy count near 2^30", words(Runs().Op(ZelRLEImage::kCopy, 0x3FFFFFFF).Word(1)), -1, {"...", "..."}},
        {"fill without its pixel", words(Runs().Op(ZelRLEImage::kFill, 2)), -1, {"...", "..."}},
        {"op word cut short", partialWord, -1, {"AAA", "..."}},
        {"data ends between ops", words(Runs().Fill(3, 1)), 0, {"AAA", "..."}},
        {"end op", words(Runs().Fill(3, 1).Op(ZelRLEImage::kEnd, 0).Fill(3, 2)), 0, {"AAA", "..."}},
        {"huge skip ends the row", words(Runs().Skip(0x3FFFFFFF).Fill(3, 2)), 0, {"...", "BBB"}},
        {"no data at all", {}, 0, {"...", "..."}},
    };
    for (const Case& c : cases) {
        Held<ZelRLEImage> image = Image(3, 2, 32, c.data);
        int32_t r = -2;
        EXPECT_EQ(Draw(image.get(), 3, 2, 0, 0, 0, 0, {0, 0, 99, 99}, 0, 0, &r), c.rows) << c.name;
        EXPECT_EQ(r, c.result) << c.name;
    }
}

TEST(RLEImage, PixelsOfEveryWidthArePaddedToWords) {
    // Three 24-bit pixels take 9 bytes, padded to 12; then a fill.
    std::vector<uint8_t> data = {0x03, 0, 0, 0x40, 1, 0, 0, 2, 0, 0, 3, 0, 0, 0, 0, 0, 0x01, 0, 0, 0x80, 4, 0, 0, 0};
    // The word 0x40000003 is a copy of 3 and 0x80000001 a fill of 1. The fill's op word starts at
    // byte 16; a reader that ignored the padding would look for it at byte 13.
    Held<ZelRLEImage> image = Image(4, 1, 24, data);
    EXPECT_EQ(Draw(image.get(), 4, 1), (Rows{"ABCD"}));
    // 16-bit pixels are converted onto the 32-bit target.
    Held<ZelRLEImage> red = Image(1, 1, 16, {0x01, 0, 0, 0x80, 0x00, 0xF8, 0, 0});
    Held<ZelRawImage> target(ZelRawImage::Create());
    target->Reset(1, 1, 32);
    red->BltTo(target.get(), 0, 0, ZelImage::kBltCopy, 0);
    EXPECT_EQ(target->GetPixel(0, 0), 0xFF0000u);
}

TEST(RLEImage, RefusesWhatItCannotHoldOrDraw) {
    Held<ZelRLEImage> image(ZelRLEImage::Create());
    EXPECT_EQ(image->ResetData(4, 4, 33, 0, 16), nullptr);
    EXPECT_EQ(image->ResetData(4, 4, 32, 0, -1), nullptr);
    EXPECT_EQ(image->ResetData(-1, 4, 32, 0, 16), nullptr);
    // Each reset so far was refused, so the image still holds no data for the calls below.
    EXPECT_EQ(image->ResetData(4, 4, 32, 0, 0x7FFFFFFF), nullptr);
    Held<ZelRawImage> target(ZelRawImage::Create());
    target->Reset(4, 4, 32);
    EXPECT_EQ(image->BltTo(target.get(), 0, 0, ZelImage::kBltCopy, 0), -1);
    EXPECT_EQ(image->FillRect(0, 0, 1, 1, 0), -1);
    EXPECT_EQ(image->LockData(0, 0), nullptr);
    EXPECT_EQ(image->SBltTo(target.get(), 0, 0, 4, 4, 0, 0, 1, 1, 0), -1);
}

TEST(RLEImage, StreamFormRoundTripsAndRefusesDamage) {
    Held<ZelRLEImage> source = Image(3, 1, Runs().Copy({1, 2}).Fill(1, 3));
    std::vector<uint8_t> data(source->GetData(), source->GetData() + source->GetDataSize());
    Held<ZelRLEImage> withReserved(ZelRLEImage::Create());
    std::copy(data.begin(), data.end(), withReserved->ResetData(3, 1, 32, 77, int32_t(data.size())));
    Held<ZelMemStream> stream(ZelMemStream::Create());
    ASSERT_EQ(withReserved->SaveToStream(stream.get()), 0);
    // Loading starts at the stream's current position, which saving has left behind the written
    // bytes.
    stream->Seek(0, ZelStream::kSeekSet);
    Held<ZelRLEImage> loaded(ZelRLEImage::Create());
    ASSERT_EQ(loaded->LoadFmStream(stream.get()), 0);
    EXPECT_EQ(loaded->GetReserved(), 77);
    EXPECT_EQ(Draw(loaded.get(), 3, 1), (Rows{"ABC"}));

    struct Damaged {
        const char* name;
        std::initializer_list<uint32_t> words;
        int32_t result;
    };
    // The third word is the format, the fifth the data size, the sixth the method and the seventh
    // the payload length. A payload length of 4 for a data size of 8 is accepted, and so is 8 for
    // 4, as long as the stream really holds the announced bytes; with length 8 and only 4 bytes
    // following, the load fails.
    const Damaged cases[] = {
        {"short payload", {1, 1, 16, 0, 8, 0, 4, 0}, 0},
        {"longer payload is cut to the data size", {1, 1, 16, 0, 4, 0, 8, 0, 0}, 0},
        {"data size over the limit", {1, 1, 16, 0, 0x7FFFFFFF, 0, 0}, -1},
        {"negative data size", {1, 1, 16, 0, 0xFFFFFFFF, 0, 0}, -1},
        {"unknown format", {1, 1, 9, 0, 4, 0, 4, 0}, -1},
        {"damaged compressed payload", {1, 1, 16, 0, 4, 2, 4, 0}, -1},
        {"payload cut short", {1, 1, 16, 0, 8, 0, 8, 0}, -1},
        {"truncated header", {1, 1, 16}, -1},
    };
    for (const Damaged& d : cases) {
        // The image starts with valid data, so a null GetData after a failed load proves that the
        // old data was dropped.
        Held<ZelRLEImage> image = Image(1, 1, 16, {0, 0, 0, 0});
        EXPECT_EQ(image->LoadFmStream(Stream(d.words).get()), d.result) << d.name;
        EXPECT_EQ(image->GetData() != nullptr, d.result == 0) << d.name;
    }
}

}  // namespace
