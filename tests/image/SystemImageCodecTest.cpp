/*
 * Checks SystemImageCodec by feeding it small generated pictures and comparing what its listener
 * hears. Each test makes its own codec, passes BMP or JPEG data through DecodeMemory, DecodeStream
 * or DecodeFile, and reads the recorded codes as soon as the call returns. A good decode reports
 * DECODE_PARAMS, where the listener may ask for another size or depth, and then DECODE_DONE with
 * the picture; a bad one ends in DECODE_FAILED. The pictures are four coloured quarters, so a few
 * samples show flips, swapped channels and wrong scaling.
 */
#include <gtest/gtest.h>

#include <string>

#include "ImageFixtures.h"
#include "support/PictureBuilder.h"
#include "support/TempFolder.h"
#include "zelcore/ZelPixelFormat.h"

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

using Codes = std::vector<int32_t>;

ZelRef<SystemImageCodec> NewCodec() { return ZelRef<SystemImageCodec>::Adopt(SystemImageCodec::Create()); }

// The length goes along explicitly because picture bytes contain zeros. With infoOnly set to 1 the
// decode stops after DECODE_PARAMS, so the listener then holds no picture.
void DecodeBytes(ImageCodec* codec, RecordingDecodeListener& listener, const std::string& bytes, int32_t infoOnly = 0) {
    codec->DecodeMemory(&listener, reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()), infoOnly);
}

// Goes through the image's own format and palette, so one set of 0xRRGGBB expectations serves both
// 16 and 32 bits. The four test colours survive 5-6-5 because their channels are 0 or 255.
uint32_t Rgb(ZelRawImage* image, int32_t x, int32_t y) {
    return ZelPixelFormat::ToRgb(image->GetPixelFormat(), image->GetPixel(x, y), image->GetPal());
}

// 4 x 4 of 2 x 2 blocks: any nearest sampling halves it to the four colours.
const std::string kBlocks =
    PictureBuilder::Bmp(PictureBuilder::Quarters(4, 4, kRed, kGreen, kBlue, kWhite), 24);
const std::string kRleBlocks =
    PictureBuilder::BmpRle(PictureBuilder::Quarters(4, 4, kRed, kGreen, kBlue, kWhite), 8);

}  // namespace

TEST(SystemImageCodec, ReportsInTheirOrder) {
    auto codec = NewCodec();
    // The two truncated cases fail at different moments. Uncompressed rows have a known length (4
    // pixels of 3 bytes make 12, no padding), so 5 missing bytes show up before DECODE_PARAMS. A
    // run-length body has no such fixed length, so the cut is found while decoding, after the size
    // was reported.
    const struct {
        const char* what;
        std::string bytes;
        int32_t infoOnly;
        Codes codes;
    } cases[] = {
        {"a full decode", kBlocks, 0, {DECODE_PARAMS, DECODE_DONE}},
        {"the size alone", kBlocks, 1, {DECODE_PARAMS}},
        {"bytes that are no picture", "<html></html>", 0, {DECODE_FAILED}},
        {"nothing", "", 0, {DECODE_FAILED}},
        // The size is read from the header before the pixels are decoded.
        {"a run-length body cut short after a good header", kRleBlocks.substr(0, kRleBlocks.size() - 4), 0,
         {DECODE_PARAMS, DECODE_FAILED}},
        {"rows the file cannot hold", kBlocks.substr(0, kBlocks.size() - 5), 0, {DECODE_FAILED}},
    };
    for (const auto& c : cases) {
        RecordingDecodeListener listener;
        DecodeBytes(codec.Get(), listener, c.bytes, c.infoOnly);
        // The whole list is compared, so an extra or repeated event fails as well as a missing
        // one.
        EXPECT_EQ(listener.codes, c.codes) << c.what;
        if (!c.codes.empty() && c.codes[0] == DECODE_PARAMS) {
            EXPECT_EQ(listener.askedSize, ZelPoint(4, 4)) << c.what;
        }
    }
}

TEST(SystemImageCodec, DeliversTheWantedSizeAndDepth) {
    auto codec = NewCodec();
    // One bad side discards both: {0, 3} gives 4 x 4, not 4 x 3. The pixel limit is separate from
    // the side limit: 8000 x 8000 passes 1..8192 on each side but comes to 64,000,000 pixels.
    const struct {
        ZelPoint want;
        int32_t bits;
        ZelPoint gotSize;
        int32_t gotBits;
    } cases[] = {
        {{0, 0}, 0, {4, 4}, 16},        // nothing changed: natural size, 16 bits
        {{2, 2}, 0, {2, 2}, 16},        // half, scaled from the whole picture
        {{8, 8}, 32, {8, 8}, 32},       // doubled, 32 bits
        {{4, 4}, 8, {4, 4}, 8},         // a palette depth
        {{-2, 2}, 0, {4, 4}, 16},       // sides outside 1..8192 fall back to the natural size
        {{0, 3}, 0, {4, 4}, 16},
        {{9000, 2}, 0, {4, 4}, 16},
        {{8000, 8000}, 0, {4, 4}, 16},  // above 16 megapixels
        {{4, 4}, 7, {4, 4}, 16},        // no format: 16 bits
        {{4, 4}, 128, {4, 4}, 16},
    };
    for (const auto& c : cases) {
        RecordingDecodeListener listener;
        listener.wantSize = c.want;
        listener.wantBits = c.bits;
        DecodeBytes(codec.Get(), listener, kBlocks);
        // Must stop the test here, since the picture dereferenced next exists only after
        // DECODE_DONE.
        ASSERT_EQ(listener.codes, (Codes{DECODE_PARAMS, DECODE_DONE})) << c.want.x << "x" << c.want.y;
        ZelRawImage* p = listener.picture.Get();
        EXPECT_EQ(ZelPoint(p->GetWidth(), p->GetHeight()), c.gotSize) << c.want.x << "x" << c.want.y;
        EXPECT_EQ(p->GetBitsPerPixel(), c.gotBits) << c.want.x << "x" << c.want.y;
        if (c.gotBits == 8) continue;  // 3-3-2 without a palette
        const int32_t w = p->GetWidth(), h = p->GetHeight();
        // The corners sit well inside their quarters at every size in the table; at 2 x 2 they are
        // the whole picture. Red above blue catches rows left in a BMP's bottom-up order.
        EXPECT_EQ(Rgb(p, 0, 0), kRed);
        EXPECT_EQ(Rgb(p, w - 1, 0), kGreen);
        EXPECT_EQ(Rgb(p, 0, h - 1), kBlue);
        EXPECT_EQ(Rgb(p, w - 1, h - 1), kWhite);
    }
}

TEST(SystemImageCodec, PixelsPassThroughSixteenBits) {
    auto codec = NewCodec();
    PictureBuilder::Picture p{2, 1, {kRed, 0x123456}};
    RecordingDecodeListener at16, at32;
    at32.wantBits = 32;
    DecodeBytes(codec.Get(), at16, PictureBuilder::Bmp(p, 24));
    DecodeBytes(codec.Get(), at32, PictureBuilder::Bmp(p, 24));
    EXPECT_EQ(at16.picture->GetPixel(0, 0), 0xF800u);
    // Low bits are cut off, not rounded: 0x12 gives 2, 0x34 gives 13 and 0x56 gives 10 (86 / 8 is
    // 10.75), which pack to 0x11AA.
    EXPECT_EQ(at16.picture->GetPixel(1, 0), uint32_t(0x12 >> 3 << 11 | 0x34 >> 2 << 5 | 0x56 >> 3));
    // Widened again by repeating the bits.
    EXPECT_EQ(at32.picture->GetPixel(0, 0), kRed);
}

TEST(SystemImageCodec, TheDeliveredPictureLivesOnlyInTheListenersHands) {
    auto codec = NewCodec();
    // Takes no reference, unlike RecordingDecodeListener, so the count it reads is the codec's
    // alone. The pointer in seen must not be used once DecodeMemory has returned.
    struct Peek : DecodeListener {
        ZelRawImage* seen = nullptr;
        int32_t countDuring = 0;
        void OnDecodeEvent(int32_t code, void* data) override {
            if (code != DECODE_DONE) return;
            seen = static_cast<ZelRawImage*>(data);
            countDuring = seen->GetRefCount();
        }
    } peek;
    codec->DecodeMemory(&peek, reinterpret_cast<const uint8_t*>(kBlocks.data()), int32_t(kBlocks.size()), 0);
    EXPECT_EQ(peek.countDuring, 1);  // the codec's own, let go after the call

    RecordingDecodeListener keeper;
    DecodeBytes(codec.Get(), keeper, kBlocks);
    // The keeper's reference is the one left; a codec that held on to its own would make this 2.
    EXPECT_EQ(keeper.picture->GetRefCount(), 1);
}

TEST(SystemImageCodec, StreamsDecodeFromTheirPositionAndFilesByPath) {
    auto codec = NewCodec();
    FakeStream stream("junk" + kBlocks);
    stream.Seek(4, ZelStream::kSeekSet);
    RecordingDecodeListener fromStream;
    codec->DecodeStream(&fromStream, &stream, 0);
    EXPECT_EQ(fromStream.codes, (Codes{DECODE_PARAMS, DECODE_DONE}));

    // Left at position 0, the stream starts with "junk". The codec must neither search ahead for a
    // picture nor accept one that starts later.
    FakeStream atStart("junk" + kBlocks);
    RecordingDecodeListener junk;
    codec->DecodeStream(&junk, &atStart, 0);
    EXPECT_EQ(junk.codes, Codes{DECODE_FAILED});

    FakeStream atEnd(kBlocks);
    atEnd.Seek(0, ZelStream::kSeekEnd);
    RecordingDecodeListener nothing;
    codec->DecodeStream(&nothing, &atEnd, 0);
    EXPECT_EQ(nothing.codes, Codes{DECODE_FAILED});

    TempFolder folder;
    folder.Write("pic.bmp", kBlocks);
    RecordingDecodeListener fromFile, missing;
    codec->DecodeFile(&fromFile, folder.Path("pic.bmp"), 0);
    codec->DecodeFile(&missing, folder.Path("none.bmp"), 0);
    EXPECT_EQ(fromFile.codes, (Codes{DECODE_PARAMS, DECODE_DONE}));
    EXPECT_EQ(missing.codes, Codes{DECODE_FAILED});
}

TEST(SystemImageCodec, JpegsAreWrittenAndReadBack) {
    auto codec = NewCodec();
    TempFolder folder;
    auto picture = ZelRef<ZelRawImage>::Adopt(ZelRawImage::Create());
    for (int32_t bits : {32, 16}) {
        picture->Reset(32, 32, bits);
        // SetPixel is given 0xRRGGBB at both depths, whereas GetPixel answers in the picture's own
        // format, such as 0xF800 for red at 16 bits.
        for (int32_t y = 0; y < 32; ++y)
            for (int32_t x = 0; x < 32; ++x)
                picture->SetPixel(x, y, y < 16 ? (x < 16 ? kRed : kGreen) : (x < 16 ? kBlue : kWhite));
        RecordingDecodeListener written;
        const ZelString path = folder.Path("out" + std::to_string(bits) + ".jpg");
        EXPECT_EQ(codec->SaveJpeg(&written, picture.Get(), path), 0);
        EXPECT_EQ(written.codes, Codes{DECODE_JPEG_WRITTEN});

        RecordingDecodeListener read;
        read.wantBits = 32;
        codec->DecodeFile(&read, path, 0);
        ASSERT_EQ(read.codes, (Codes{DECODE_PARAMS, DECODE_DONE})) << bits;
        EXPECT_EQ(read.askedSize, ZelPoint(32, 32));
        // JPEG is lossy and blurs colours near edges, so the samples are taken at the middle of
        // each 16 x 16 quarter and compared with a tolerance.
        EXPECT_TRUE(PictureBuilder::Near(Rgb(read.picture.Get(), 8, 8), kRed, 20));
        EXPECT_TRUE(PictureBuilder::Near(Rgb(read.picture.Get(), 24, 8), kGreen, 20));
        EXPECT_TRUE(PictureBuilder::Near(Rgb(read.picture.Get(), 8, 24), kBlue, 20));
        EXPECT_TRUE(PictureBuilder::Near(Rgb(read.picture.Get(), 24, 24), kWhite, 20));
    }
    // Told in every case; the answer says whether the file was written.
    RecordingDecodeListener unwritable, empty;
    // The picture still holds the 16-bit pixels of the last round, so the missing folder is the
    // reason for this failure. The next case is the reverse: a good path, but an image that was
    // never given a size.
    EXPECT_EQ(codec->SaveJpeg(&unwritable, picture.Get(), folder.Path("no\\such\\folder.jpg")), -1);
    EXPECT_EQ(unwritable.codes, Codes{DECODE_JPEG_WRITTEN});
    auto nothing = ZelRef<ZelRawImage>::Adopt(ZelRawImage::Create());
    EXPECT_EQ(codec->SaveJpeg(&empty, nothing.Get(), folder.Path("empty.jpg")), -1);
    EXPECT_EQ(empty.codes, Codes{DECODE_JPEG_WRITTEN});
}

TEST(SystemImageCodec, AScaledJpegDecodesAtTheLibrarysScaleAndIsScaledTheRest) {
    auto codec = NewCodec();
    std::string jpeg = PictureBuilder::Jpeg(PictureBuilder::Quarters(80, 64, kRed, kGreen, kBlue, kWhite));
    // From 80 x 64, the first size is exactly a quarter. The second lies between an eighth (10 x
    // 8) and a quarter, and the third between a half (40 x 32) and the full size, so each of those
    // can need a further scaling step after a reduced decode.
    for (ZelPoint want : {ZelPoint(20, 16), ZelPoint(15, 11), ZelPoint(60, 48)}) {
        RecordingDecodeListener listener;
        listener.wantSize = want;
        listener.wantBits = 32;
        DecodeBytes(codec.Get(), listener, jpeg);
        ASSERT_EQ(listener.codes, (Codes{DECODE_PARAMS, DECODE_DONE}));
        ZelRawImage* p = listener.picture.Get();
        ASSERT_EQ(ZelPoint(p->GetWidth(), p->GetHeight()), want);
        // Samples the middle of the top left and bottom right quarters: for 15 x 11 these are (3,
        // 2) and (11, 8), clear of the borders at 7.5 and 5.5.
        EXPECT_TRUE(PictureBuilder::Near(Rgb(p, want.x / 4, want.y / 4), kRed, 24));
        EXPECT_TRUE(PictureBuilder::Near(Rgb(p, want.x * 3 / 4, want.y * 3 / 4), kWhite, 24));
    }
}

TEST(SystemImageCodec, ADecodeStartedInsideAListenerLeavesTheOuterOnesSizeAlone) {
    auto codec = NewCodec();
    struct Nesting : RecordingDecodeListener {
        // A local struct cannot use the test's own codec variable, so the pointer is handed in
        // before the decode.
        ImageCodec* codec = nullptr;
        RecordingDecodeListener inner;
        void OnDecodeEvent(int32_t code, void* data) override {
            // The outer request for 2 x 2 is handled before the inner decode runs on the same
            // codec. If the codec kept the wanted size in shared state, the inner decode would
            // overwrite it and the outer picture would come out 4 wide.
            RecordingDecodeListener::OnDecodeEvent(code, data);
            if (code == DECODE_PARAMS) DecodeBytes(codec, inner, kBlocks);
        }
    } outer;
    outer.codec = codec.Get();
    outer.wantSize = ZelPoint(2, 2);
    DecodeBytes(codec.Get(), outer, kBlocks);
    ASSERT_EQ(outer.codes, (Codes{DECODE_PARAMS, DECODE_DONE}));
    EXPECT_EQ(outer.picture->GetWidth(), 2);
    EXPECT_EQ(outer.inner.picture->GetWidth(), 4);
}
