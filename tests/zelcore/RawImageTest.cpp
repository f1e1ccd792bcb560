/*
 * Checks the uncompressed image: its memory layout, pixel and fill access, clip, copies with and
 * without scaling, stream form and palette ownership. Most blit tests draw a patterned source onto
 * a target filled with a background colour, then compare the target with a result worked out pixel
 * by pixel from the source. That background has to be filled before a clip is set, since filling
 * obeys the clip. Stream tests feed hand-made headers and payloads to an image that already has
 * pixels, so that a failed load can be seen to discard them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ImageFixtures.h"
#include "zelcore/ZelPalette.h"
#include "zelcore/ZelPixelFormat.h"

namespace {

// FillRect takes this as a pixel value, so a 16-bit target stores it cut to 0xEEEE.
constexpr uint32_t kBackground = 0xEEEEEE;

TEST(RawImage, ResetSizesAlignsAndZeroes) {
    Held<ZelRawImage> image(ZelRawImage::Create());
    EXPECT_EQ(image->GetObjectId()->id, ZelImage::kImageId);
    struct Case {
        int32_t w, h, format, result, pitch, bytes;
    };
    // Rows are padded to a multiple of 4 bytes: three 24-bit pixels take 9 bytes and get a pitch
    // of 12, five take 15 and get 16. A zero or negative size is accepted with result 0 and keeps
    // the format's bytes per pixel, but has no pixels. A refused format or size leaves pitch and
    // bytes per pixel at 0.
    const Case cases[] = {
        {3, 2, 8, 0, 4, 1},      {3, 2, 16, 0, 8, 2},   {3, 2, 24, 0, 12, 3},    {5, 1, 24, 0, 16, 3},
        {3, 2, 32, 0, 12, 4},    {3, 2, 12, 0, 8, 2},   {3, 2, 15, 0, 8, 2},     {3, 2, 128, 0, 8, 2},
        {3, 2, 7, -1, 0, 0},     {0, 5, 32, 0, 0, 4},   {-4, 5, 32, 0, 0, 4},    {32768, 1, 8, -1, 0, 0},
        {20000, 20000, 32, -1, 0, 0},  // 1.6 GB of pixels: refused, not attempted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << "@" << c.format);
        image->FillRect(0, 0, 0, 0, 0xFF);  // leftovers of the previous case must not survive
        EXPECT_EQ(image->Reset(c.w, c.h, c.format), c.result);
        EXPECT_EQ(image->GetPitch(), c.pitch);
        EXPECT_EQ(image->GetBytesPerPixel(), c.bytes);
        bool sized = c.result == 0 && c.w > 0 && c.h > 0;
        EXPECT_EQ(image->GetWidth(), sized ? c.w : 0);
        EXPECT_EQ(image->LockData(0, 0) != nullptr, sized);
        if (sized) {
            EXPECT_EQ(image->GetPixel(0, 0), 0u);
            ZelRect clip;
            image->GetClip(&clip);
            EXPECT_EQ(clip, ZelRect(0, 0, c.w - 1, c.h - 1));
            // The distance from the first to the last pixel ties pitch and pixel size to the real
            // layout: for 3 x 2 at 24 bits it is 12 + 2 * 3 = 18 bytes.
            EXPECT_EQ(image->LockData(c.w - 1, c.h - 1) - image->LockData(0, 0), (c.h - 1) * c.pitch + (c.w - 1) * c.bytes);
        }
    }
    EXPECT_EQ(image->LockData(-1, 0), nullptr);
}

TEST(RawImage, SetPixelTakesRgbAndFillRectTakesPixelValues) {
    Held<ZelRawImage> image(ZelRawImage::Create());
    image->Reset(4, 4, 16);
    image->SetPixel(1, 1, 0xFF0000);
    EXPECT_EQ(image->GetPixel(1, 1), 0xF800u);
    image->SetPixel(9, 9, 0xFF0000);  // outside: ignored
    EXPECT_EQ(image->FillRect(1, 2, 2, 3, 0xFFFFFFFF), 0);  // corners included, truncated to 16 bits
    EXPECT_EQ(image->GetPixel(1, 2), 0xFFFFu);
    EXPECT_EQ(image->GetPixel(2, 3), 0xFFFFu);
    EXPECT_EQ(image->GetPixel(3, 3), 0u);
    EXPECT_EQ(image->FillRect(3, 0, 2, 0, 0x1234), 0);  // x2 < x1: nothing
    EXPECT_EQ(image->GetPixel(3, 0), 0u);
    // Green keeps its top six bits in format 16, and 0x3F shifted left by 5 is 0x07E0.
    EXPECT_EQ(image->GetRealColor(0x00FF00), 0x07E0u);
    Held<ZelRawImage> empty(ZelRawImage::Create());
    EXPECT_EQ(empty->FillRect(0, 0, 1, 1, 0), -1);
}

TEST(RawImage, ClipIsClampedAndIntersected) {
    Held<ZelRawImage> image(ZelRawImage::Create());
    image->Reset(10, 8, 32);
    ZelRect clip;
    // The edges are inclusive, so a 10 x 8 image cuts the right edge 20 to 9 and the left edge -5
    // to 0.
    image->SetClip(ZelRect(-5, 2, 20, 6));
    image->GetClip(&clip);
    EXPECT_EQ(clip, ZelRect(0, 2, 9, 6));
    // SetClipIn narrows the current clip: 0..9 with 3..12 leaves columns 3..9, and rows 2..6 with
    // 0..4 leave 2..4.
    image->SetClipIn(ZelRect(3, 0, 12, 4));
    image->GetClip(&clip);
    EXPECT_EQ(clip, ZelRect(3, 2, 9, 4));
    image->SetClipIn(ZelRect(0, 5, 9, 7));  // disjoint: nothing may be drawn
    EXPECT_TRUE(image->IsClipEmpty());
    image->FillRect(0, 0, 9, 7, 0x123456);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 10; ++x) ASSERT_EQ(image->GetPixel(x, y), 0u);
    // SetClip replaces the clip instead of narrowing it, which is how the image becomes drawable
    // again after an empty one.
    image->SetClip(ZelRect(2, 2, 3, 3));
    image->FillRect(0, 0, 9, 7, 0x123456);
    EXPECT_EQ(image->GetPixel(2, 2), 0x123456u);
    EXPECT_EQ(image->GetPixel(3, 3), 0x123456u);
    EXPECT_EQ(image->GetPixel(4, 3), 0u);
    EXPECT_EQ(image->GetPixel(1, 2), 0u);
}

struct BltCase {
    const char* name;
    int32_t dx, dy, w, h, sx, sy;
    ZelRect clip;
};

// Every target pixel compared with what an unscaled copy of the region must
// give there: the source pixel when it lies in the region, the image and
// the clip, the background otherwise.
void ExpectCopied(ZelRawImage* target, ZelRawImage* source, const BltCase& c, uint32_t background = kBackground,
                  bool keyed = false, uint32_t key = 0) {
    for (int32_t y = 0; y < target->GetHeight(); ++y)
        for (int32_t x = 0; x < target->GetWidth(); ++x) {
            // Maps the target pixel back to its source pixel. The far case needs 64 bits: row 1
            // minus a dy of INT32_MIN + 1 is 2147483648, one more than an int32_t can hold.
            int64_t u = int64_t(c.sx) + (int64_t(x) - c.dx), v = int64_t(c.sy) + (int64_t(y) - c.dy);
            bool inside = x >= c.clip.left && x <= c.clip.right && y >= c.clip.top && y <= c.clip.bottom &&
                          u >= c.sx && u < int64_t(c.sx) + c.w && v >= c.sy && v < int64_t(c.sy) + c.h && u >= 0 &&
                          v >= 0 && u < source->GetWidth() && v < source->GetHeight();
            uint32_t want = background;
            if (inside) {
                uint32_t s = source->GetPixel(int32_t(u), int32_t(v));
                // The key is compared with the source's pixel value, and a match leaves the
                // background expected.
                if (!(keyed && s == key)) want = s;
            }
            ASSERT_EQ(target->GetPixel(x, y), want) << c.name << " at " << x << "," << y;
        }
}

// These assume a 6 x 5 source and a 12 x 10 target. With dx 4, sx -3 and a width of 4, only source
// column 0 is inside the image, and it lands at target column 7. With sx -50 and dx 0, source
// column 0 would land at column 50, beyond the target, so only background may remain.
const BltCase kBltCases[] = {
    {"inside", 2, 3, 4, 3, 1, 1, {0, 0, 11, 9}},
    {"left edge of the target", -2, 1, 5, 3, 0, 0, {0, 0, 11, 9}},
    {"right edge of the target", 9, 1, 5, 3, 0, 0, {0, 0, 11, 9}},
    {"top edge of the target", 1, -2, 5, 4, 0, 0, {0, 0, 11, 9}},
    {"bottom edge of the target", 1, 8, 5, 4, 0, 0, {0, 0, 11, 9}},
    {"clip left and top", 0, 0, 6, 5, 0, 0, {3, 2, 11, 9}},
    {"clip right and bottom", 0, 0, 6, 5, 0, 0, {0, 0, 3, 2}},
    {"clip of one pixel", 0, 0, 6, 5, 0, 0, {2, 2, 2, 2}},
    {"source region left of the image", 4, 4, 4, 2, -3, 0, {0, 0, 11, 9}},
    {"source region above the image", 4, 4, 2, 4, 0, -3, {0, 0, 11, 9}},
    {"source region past the right and bottom", 0, 0, 20, 20, 3, 2, {0, 0, 11, 9}},
    {"region bigger than the image all round", 0, 0, 100, 100, -50, -50, {0, 0, 11, 9}},
    {"entirely outside the target", 40, 40, 6, 5, 0, 0, {0, 0, 11, 9}},
    {"negative size", 2, 2, -3, 4, 0, 0, {0, 0, 11, 9}},
    {"far coordinates", INT32_MAX - 2, INT32_MIN + 1, 6, 5, 0, 0, {0, 0, 11, 9}},
};

TEST(RawImage, BltClipsToTheSourceAndTheTargetClip) {
    Held<ZelRawImage> source = Patterned(6, 5, 32);
    for (const BltCase& c : kBltCases) {
        Held<ZelRawImage> target(ZelRawImage::Create());
        target->Reset(12, 10, 32);
        target->FillRect(0, 0, 11, 9, kBackground);
        target->SetClip(c.clip);
        // A blit that is clipped away completely still succeeds, so 0 is expected even for the
        // negative size and the far coordinates.
        EXPECT_EQ(source->BltTo(target.get(), c.dx, c.dy, c.w, c.h, c.sx, c.sy, ZelImage::kBltCopy, 0), 0) << c.name;
        ExpectCopied(target.get(), source.get(), c);
    }
}

TEST(RawImage, ColourKeySkipsTheKeyInTheSourceFormat) {
    Held<ZelRawImage> source = Patterned(6, 5, 16);
    // Puts a 3 x 2 block of the key into the source. Its corner (1, 1) lands on target pixel (3,
    // 3), which is the one looked at below.
    source->FillRect(1, 1, 3, 2, 0xF81F);
    Held<ZelRawImage> target(ZelRawImage::Create());
    target->Reset(12, 10, 16);
    target->FillRect(0, 0, 11, 9, kBackground);
    BltCase c{"keyed", 2, 2, 6, 5, 0, 0, {0, 0, 11, 9}};
    source->BltTo(target.get(), 2, 2, 6, 5, 0, 0, ZelImage::kBltKey, intptr_t(0xF81F));
    ExpectCopied(target.get(), source.get(), c, 0xEEEE, true, 0xF81F);
    EXPECT_EQ(target->GetPixel(3, 3), kBackground & 0xFFFF);
    // Any other mode copies as mode 0, key colour included.
    source->BltTo(target.get(), 2, 2, 6, 5, 0, 0, 7, intptr_t(0xF81F));
    EXPECT_EQ(target->GetPixel(3, 3), 0xF81Fu);
}

TEST(RawImage, BltOntoItselfMovesWithoutSmearing) {
    for (int32_t shift : {-2, 2}) {
        Held<ZelRawImage> image = Patterned(8, 8, 32);
        Held<ZelRawImage> before = Patterned(8, 8, 32);
        // The two 4 x 4 squares overlap. With shift 2, pixel (4, 4) receives (2, 2) but is also
        // the source for (6, 6), so a forward walk would overwrite it before reading it; with
        // shift -2 a backward walk has the same trouble. Testing both directions catches either
        // fixed order.
        image->BltTo(image.get(), 2 + shift, 2 + shift, 4, 4, 2, 2, ZelImage::kBltKey, intptr_t(0xFFFFFF));
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4; ++x)
                ASSERT_EQ(image->GetPixel(2 + shift + x, 2 + shift + y), before->GetPixel(2 + x, 2 + y)) << shift;
    }
}

TEST(RawImage, BltConvertsFormats) {
    Held<ZelRawImage> source(ZelRawImage::Create());
    source->Reset(2, 1, 16);
    source->SetPixel(0, 0, 0xFF0000);
    source->SetPixel(1, 0, 0x0000FF);
    Held<ZelRawImage> target(ZelRawImage::Create());
    target->Reset(2, 1, 32);
    source->BltTo(target.get(), 0, 0, ZelImage::kBltCopy, 0);  // the 5-argument form draws the whole image
    EXPECT_EQ(target->GetPixel(0, 0), 0xFF0000u);
    EXPECT_EQ(target->GetPixel(1, 0), 0x0000FFu);
    Held<ZelRawImage> copy(ZelRawImage::Create());
    // AssignFrom takes the target format as well, so the copy has 24 bits although its source has
    // 16.
    ASSERT_EQ(copy->AssignFrom(source.get(), 24), 0);
    EXPECT_EQ(copy->GetBitsPerPixel(), 24);
    EXPECT_EQ(copy->GetPixel(1, 0), 0x0000FFu);
    Held<ZelRawImage> empty(ZelRawImage::Create());
    EXPECT_EQ(empty->BltTo(target.get(), 0, 0, ZelImage::kBltCopy, 0), -1);
}

// The 5-argument form goes through the 9-argument slot, so an override of
// that slot sees every blit.
class CountingImage : public ZelRawImage {
public:
    using ZelImage::BltTo;
    int32_t BltTo(ZelRawImage* t, int32_t dx, int32_t dy, int32_t w, int32_t h, int32_t sx, int32_t sy, uint32_t m,
                  intptr_t e) override {
        // Records the arguments before passing them on, so the test can see what the short form
        // filled in.
        last = {dx, dy, w, h, sx, sy};
        return ZelRawImage::BltTo(t, dx, dy, w, h, sx, sy, m, e);
    }
    std::vector<int32_t> last;
};

TEST(RawImage, FiveArgumentBltGoesThroughTheNineArgumentSlot) {
    // Held as a plain pointer because the test reads the member last; Release at the end gives up
    // the reference from new.
    CountingImage* image = new CountingImage();
    image->Reset(7, 3, 32);
    Held<ZelRawImage> target(ZelRawImage::Create());
    target->Reset(10, 10, 32);
    // The call goes through the base type, whose short form has to supply the image's own size 7 x
    // 3 and the source origin 0, 0 and then reach the override.
    static_cast<ZelImage*>(image)->BltTo(target.get(), 4, 5, ZelImage::kBltCopy, 0);
    EXPECT_EQ(image->last, (std::vector<int32_t>{4, 5, 7, 3, 0, 0}));
    image->Release();
}

TEST(RawImage, ScalesNearestNeighbour) {
    Held<ZelRawImage> source = Patterned(4, 2, 32);
    // Doubling: every source pixel becomes a 2 x 2 block.
    Held<ZelRawImage> big(ZelRawImage::Create());
    big->Reset(8, 4, 32);
    ASSERT_EQ(source->SBltTo(big.get(), 0, 0, 8, 4, 0, 0, 4, 2, 0), 0);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 8; ++x) ASSERT_EQ(big->GetPixel(x, y), source->GetPixel(x / 2, y / 2));
    // Halving samples the centre of each 2 x 2 cell.
    Held<ZelRawImage> small(ZelRawImage::Create());
    small->Reset(2, 1, 16);
    big->SBltTo(small.get(), 0, 0, 2, 1, 0, 0, 8, 4, 0);
    // Target pixel 0 spans columns 0 to 3 of the big image, and its centre falls in column 2,
    // which the doubling filled from source column 1. The rows work out the same way.
    EXPECT_EQ(small->GetPixel(0, 0), ZelPixelFormat::FromRgb(16, source->GetPixel(1, 1), nullptr));
    // A 1 x 1 source stretched over a clipped area, with a source region
    // partly outside the image: only pixels sampling inside it are drawn.
    Held<ZelRawImage> target(ZelRawImage::Create());
    target->Reset(10, 10, 32);
    target->FillRect(0, 0, 9, 9, kBackground);
    target->SetClip(ZelRect(2, 0, 9, 9));
    // Four source columns over 8 pixels give two pixels to each: target columns 0 to 3 sample -2
    // and -1, and columns 4 to 7 sample 0 and 1. Target column 3 has its centre at 3.5 * 4 / 8 =
    // 1.75, which is source column -2 + 1 = -1.
    source->SBltTo(target.get(), 0, 0, 8, 8, -2, 0, 4, 2, 0);  // source columns -2..1
    EXPECT_EQ(target->GetPixel(3, 0), kBackground);            // samples column -1
    EXPECT_EQ(target->GetPixel(4, 0), source->GetPixel(0, 0));
    EXPECT_EQ(target->GetPixel(7, 7), source->GetPixel(1, 1));
    EXPECT_EQ(target->GetPixel(8, 0), kBackground);
    EXPECT_EQ(target->GetPixel(1, 0), kBackground);  // clipped
    // A key skips that source colour; an empty size draws nothing.
    target->FillRect(0, 0, 9, 9, kBackground);
    // The earlier clip still applies and starts at column 2. Source column 0 covers target columns
    // 2 and 3, so its keyed corner leaves (2, 0) untouched, while (4, 0) shows source column 1.
    source->SBltTo(target.get(), 2, 0, 8, 4, 0, 0, 4, 2, source->GetPixel(0, 0));
    EXPECT_EQ(target->GetPixel(2, 0), kBackground);
    EXPECT_EQ(target->GetPixel(4, 0), source->GetPixel(1, 0));
    EXPECT_EQ(source->SBltTo(target.get(), 0, 0, 0, 4, 0, 0, 4, 2, 0), 0);
}

// A zlib stream of one stored deflate block: what a compressed payload
// carries, built here without a compressor.
std::vector<uint8_t> ZlibStored(const std::vector<uint8_t>& data) {
    uint32_t a = 1, b = 0;
    // The Adler-32 checksum that closes a zlib stream. For the bytes 33 22 11 00, a runs through
    // 52, 86, 103, 103 and b through 52, 138, 241, 344, which gives 0x01580067.
    for (uint8_t byte : data) a = (a + byte) % 65521, b = (b + a) % 65521;
    uint16_t n = uint16_t(data.size());
    // After the two-byte zlib header, 0x01 marks a final stored block, followed by its length and
    // the length's complement, low byte first: 4 bytes give 04 00 FB FF. The length field has 16
    // bits, so one block carries at most 65535 bytes.
    std::vector<uint8_t> z = {0x78, 0x01, 0x01, uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)};
    z.insert(z.end(), data.begin(), data.end());
    uint32_t adler = b << 16 | a;
    // The checksum is stored high byte first, unlike the block length.
    for (int shift = 24; shift >= 0; shift -= 8) z.push_back(uint8_t(adler >> shift));
    return z;
}

TEST(RawImage, StreamFormRoundTripsAndRefusesDamage) {
    // At 24 bits a row of 3 pixels uses 9 of its 12 bytes, so this size shows whether padding gets
    // into the stream.
    Held<ZelRawImage> source = Patterned(3, 2, 24);
    Held<ZelMemStream> stream(ZelMemStream::Create());
    ASSERT_EQ(source->SaveToStream(stream.get()), 0);
    // Header, method 0, length 18, then the rows packed without their padding.
    ASSERT_EQ(stream->GetSize(), 12 + 8 + 18);
    stream->Seek(0, ZelStream::kSeekSet);
    Held<ZelRawImage> loaded(ZelRawImage::Create());
    ASSERT_EQ(loaded->LoadFmStream(stream.get()), 0);
    ASSERT_EQ(loaded->GetWidth(), 3);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(loaded->GetPixel(x, y), source->GetPixel(x, y));

    // In little-endian order these four bytes are one 32-bit pixel, 0x00112233.
    std::vector<uint8_t> zlib = ZlibStored({0x33, 0x22, 0x11, 0x00});
    struct Case {
        const char* name;
        Held<ZelMemStream> stream;
        int32_t result;
        uint32_t first;  // pixel (0, 0) after a load
    };
    // The words are width, height, format, method and payload length, then the payload. A 2 x 2
    // image at 32 bits needs 16 bytes; a payload of 4 is accepted and sets just the first pixel. A
    // length that promises more than the stream holds makes the load fail, as does a header that
    // ends early.
    const Case cases[] = {
        {"short payload fills what it reaches", Stream({2, 2, 32, 0, 4, 0x00ABCDEF}), 0, 0xABCDEF},
        {"longer payload is cut to the pixels", Stream({1, 1, 32, 0, 8, 0x112233, 0x445566}), 0, 0x112233},
        // One chunk, then the chunk length 0 that ends the list.
        {"compressed payload", Stream({1, 1, 32, 1, uint32_t(zlib.size())}, zlib, {0}), 0, 0x112233},
        {"unknown method ends at once", Stream({1, 1, 32, 9}), 0, 0},
        {"negative length", Stream({2, 2, 32, 0, 0xFFFFFFFF}), -1, 0},
        {"payload shorter than its length", Stream({2, 2, 32, 0, 16, 1, 2}), -1, 0},
        {"damaged compressed payload", Stream({2, 2, 32, 1, 4, 0}), -1, 0},
        {"unknown format", Stream({2, 2, 33, 0, 0}), -1, 0},
        {"huge size", Stream({0x7FFFFFFF, 0x7FFFFFFF, 32, 0, 0}), -1, 0},
        {"negative size", Stream({0xFFFFFFFF, 5, 32, 0, 0}), -1, 0},
        {"truncated header", Stream({2, 2}), -1, 0},
    };
    for (const Case& c : cases) {
        // Starts with pixels in another format, so a null LockData after a failed load shows that
        // the old image is gone, and GetPixel then gives 0.
        Held<ZelRawImage> image = Patterned(2, 2, 8);
        EXPECT_EQ(image->LoadFmStream(c.stream.get()), c.result) << c.name;
        EXPECT_EQ(image->LockData(0, 0) != nullptr, c.result == 0) << c.name;
        EXPECT_EQ(image->GetPixel(0, 0), c.first) << c.name;
    }
}

TEST(RawImage, PaletteIsCountedAndReleased) {
    ZelPalette* palette = ZelPalette::Create();
    Held<ZelRawImage> image(ZelRawImage::Create());
    image->SetPal(palette);
    EXPECT_EQ(palette->GetRefCount(), 2);
    // Setting the palette it already has must not add a second reference, nor drop the one it
    // holds.
    image->SetPal(palette);
    EXPECT_EQ(palette->GetRefCount(), 2);
    // Ending the image gives back its reference and leaves the test's own, which must still be
    // released.
    image.reset();
    EXPECT_EQ(palette->GetRefCount(), 1);
    palette->Release();
}

}  // namespace
