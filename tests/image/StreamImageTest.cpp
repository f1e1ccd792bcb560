/*
 * Drives AsyncRawImage and AsyncRLEImage through their loads and checks the answers, load state,
 * pixels and stream aborts. The bytes reach an image as stream events from a TrickleStream, whole
 * at Open or in pieces, or through a synchronous LoadFmStream. The load states seen here are 0
 * before a stream, 2 while the payload is awaited, 4 after a failure and 5 after a cancel. An
 * image that isn't ready draws an outline in place of its picture. An image aborts a stream it
 * still holds when it is cancelled, destroyed or given a new one, so the order in which images and
 * streams go matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/AsyncRLEImage.h"
#include "image/AsyncRawImage.h"
#include "StreamImageFixtures.h"
#include "support/TrickleStream.h"
#include "zelcore/ZelMemStream.h"
#include "zelcore/ZelRef.h"

namespace {

template <class Image>
ZelRef<Image> Make() {
    return ZelRef<Image>::Adopt(Image::Create());
}

// The ASSERTs leave this helper alone, not the calling test. Checking readiness and size first
// keeps GetPixel inside the picture.
void ExpectRawPixels(AsyncRawImage* image, int32_t w, int32_t h) {
    ASSERT_TRUE(image->IsReady());
    ASSERT_EQ(image->GetWidth(), w);
    ASSERT_EQ(image->GetHeight(), h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) ASSERT_EQ(image->GetPixel(x, y), uint32_t(0x010000 * y + x + 1)) << x << "," << y;
}

}  // namespace

TEST(StreamImage, DrawsItsPlaceholderOutlineUntilReady) {
    auto raw = Make<AsyncRawImage>();
    auto rle = Make<AsyncRLEImage>();
    // The same kind numbers that start the records of an image library's stream.
    EXPECT_EQ(raw->GetObjectId()->kind, 1);
    EXPECT_EQ(rle->GetObjectId()->kind, 2);
    for (ZelImage* image : {static_cast<ZelImage*>(raw.Get()), static_cast<ZelImage*>(rle.Get())}) {
        auto target = Target();
        EXPECT_EQ(image->BltTo(target.Get(), 10, 20, 0, 0), 0);
        // With no size asked for, the outline is 16 x 16: from (10, 20) to (10 + 15, 20 + 15).
        EXPECT_EQ(Drawn(target.Get()), Outline(10, 20, 25, 35));
        EXPECT_EQ(target->GetPixel(10, 20), 0xFFFFFFu);
        target = Target();
        // Here the caller gives a 40 x 30 area, and the outline follows it instead of the default
        // size.
        EXPECT_EQ(image->BltTo(target.Get(), 0, 0, 40, 30, 5, 5, 0, 0), 0);
        EXPECT_EQ(Drawn(target.Get()), Outline(0, 0, 39, 29));
    }
    EXPECT_EQ(raw->LockData(0, 0), nullptr);
    EXPECT_EQ(raw->FillRect(0, 0, 1, 1, 5), 0);

    // Once the header is in, a raw image's outline takes its size.
    const std::string rawBytes = RawStream(30, 20), rleBytes = RunLengthStream(30, 20, 0x1234);
    TrickleStream rawStream(rawBytes), rleStream(rleBytes);
    rawStream.Open(raw.Get());
    rleStream.Open(rle.Get());
    // The whole header and one word more, so both images are past the header and waiting in the
    // payload.
    rawStream.Arrive(AsyncRawImage::kHeaderSize + 4);
    rleStream.Arrive(AsyncRLEImage::kHeaderSize + 4);
    EXPECT_EQ(raw->GetLoadState(), 2);
    EXPECT_EQ(raw->LockData(0, 0), nullptr) << "not ready";
    auto target = Target();
    // Drawn at (1, 1), the 30 x 20 outline ends at (30, 20). The run-length image below keeps to
    // 16 x 16 although its header is in too.
    raw->BltTo(target.Get(), 1, 1, 0, 0);
    EXPECT_EQ(Drawn(target.Get()), Outline(1, 1, 30, 20));
    target = Target();
    rle->BltTo(target.Get(), 1, 1, 0, 0);
    EXPECT_EQ(Drawn(target.Get()), Outline(1, 1, 16, 16));
    raw.Reset();  // before their streams go
    rle.Reset();
    EXPECT_EQ(rawStream.aborts + rleStream.aborts, 2);
}

TEST(StreamImage, RawImageReadsWholeAndInPieces) {
    for (bool compressed : {false, true}) {
        // Piece 0 means whole at Open. Pieces of 1 and 5 bytes cut through words, while the first
        // 100 bytes run past the 12-byte header into the payload.
        for (size_t piece : {size_t(0), size_t(1), size_t(5), size_t(100)}) {
            SCOPED_TRACE(std::to_string(piece) + (compressed ? " compressed" : " stored"));
            auto image = Make<AsyncRawImage>();
            TrickleStream stream(RawStream(7, 5, compressed), piece == 0);
            const int32_t opened = stream.Open(image.Get());
            EXPECT_EQ(opened, piece == 0 ? 1 : 0);
            if (piece) {
                EXPECT_EQ(stream.Trickle(piece), 1);
            }
            ExpectRawPixels(image.Get(), 7, 5);
            EXPECT_NE(image->LockData(0, 0), nullptr);
            EXPECT_EQ(stream.aborts, 0);
            auto target = Target(10, 10);
            EXPECT_EQ(image->BltTo(target.Get(), 0, 0, 0, 0), 0);
            // The last pixel, row 4 and column 6: 0x040000 + 6 + 1.
            EXPECT_EQ(target->GetPixel(6, 4), 0x040007u);
        }
    }
}

TEST(StreamImage, RunLengthImageReadsWholeAndInPieces) {
    for (bool compressed : {false, true}) {
        for (size_t piece : {size_t(0), size_t(1), size_t(3), size_t(64)}) {
            SCOPED_TRACE(std::to_string(piece) + (compressed ? " compressed" : " stored"));
            auto image = Make<AsyncRLEImage>();
            TrickleStream stream(RunLengthStream(5, 4, 0xF800, compressed), piece == 0);
            EXPECT_EQ(stream.Open(image.Get()), piece == 0 ? 1 : 0);
            if (piece) {
                EXPECT_EQ(stream.Trickle(piece), 1);
            }
            ASSERT_TRUE(image->IsReady());
            // 77 is the fourth header word, which the image keeps as it came.
            EXPECT_EQ(image->GetReserved(), 77);
            auto target = Target(8, 8);
            EXPECT_EQ(image->BltTo(target.Get(), 1, 1, 0, 0), 0);
            // 5 x 4 pixels drawn at (1, 1) cover columns 1 to 5 and rows 1 to 4, 20 in number. The
            // 16-bit red 0xF800 widens to 0xFF0000 on the 32-bit target.
            EXPECT_EQ(Drawn(target.Get()), (DrawnBox{1, 1, 5, 4, 20}));
            EXPECT_EQ(target->GetPixel(5, 4), 0xFF0000u);
        }
    }
}

TEST(StreamImage, RefusesEveryDamagedHeaderField) {
    const std::string rows = RawPixels(4, 4);
    const std::string data = RunLengthData(4, 4, 1);
    const uint32_t size = uint32_t(data.size());
    // Sides and area have separate limits: 8193 x 1 is a small picture with too long a side, while
    // 8192 x 2049 has allowed sides but is one row above 8192 * 2048 = 16777216 pixels. The 4 x 4
    // run data takes 4 * 8 + 4 = 36 bytes, so size - 4 declares 32 and the payload overruns it.
    const struct {
        const char* name;
        bool raw;
        std::string bytes;
    } cases[] = {
        {"raw width 0", true, Words({0, 4, 32}) + Stored(rows)},
        {"raw width above 8192", true, Words({8193, 1, 32}) + Stored(rows)},
        {"raw negative height", true, Words({4, 0xFFFFFFFC, 32}) + Stored(rows)},
        {"raw above 16 megapixels", true, Words({8192, 2049, 32}) + Stored(rows)},
        {"raw unknown format", true, Words({4, 4, 7}) + Stored(rows)},
        {"raw payload longer than the pixels", true, Words({4, 4, 32}) + Stored(rows + "x")},
        {"raw damaged payload", true, Words({4, 4, 32}) + Word(1) + Word(4) + "\xFF\xFF\xFF\xFF" + Word(0)},
        {"rle height 0", false, Words({4, 0, 16, 0, size}) + Stored(data)},
        {"rle side above 8192", false, Words({8193, 1, 16, 0, size}) + Stored(data)},
        {"rle unknown format", false, Words({4, 4, 9, 0, size}) + Stored(data)},
        {"rle data size 0", false, Words({4, 4, 16, 0, 0}) + Stored("")},
        {"rle negative data size", false, Words({4, 4, 16, 0, 0xFFFFFFFF}) + Stored(data)},
        {"rle more data than the pixels need", false, Words({1, 1, 16, 0, 17}) + Stored(std::string(17, '\0'))},
        {"rle payload longer than the data", false, Words({4, 4, 16, 0, size - 4}) + Stored(data)},
    };
    for (const auto& c : cases) {
        for (bool whole : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (whole ? ", whole" : ", in pieces"));
            auto raw = Make<AsyncRawImage>();
            auto rle = Make<AsyncRLEImage>();
            StreamListener* listener = c.raw ? static_cast<StreamListener*>(raw.Get()) : rle.Get();
            TrickleStream stream(c.bytes, whole);
            const int32_t opened = stream.Open(listener);
            if (!whole) stream.Trickle(3);
            // A whole stream is judged during Open, so its answer counts. In pieces, the refusal
            // comes with a later delivery and is found in lastAnswer.
            EXPECT_EQ(whole ? opened : stream.lastAnswer, -1);
            EXPECT_EQ(c.raw ? raw->GetLoadState() : rle->GetLoadState(), 4);
            EXPECT_EQ(stream.aborts, 1);
            ZelImage* image = c.raw ? static_cast<ZelImage*>(raw.Get()) : rle.Get();
            // This holds for the payload faults too: a 4 x 4 header that was accepted must not
            // leave its size behind.
            EXPECT_EQ(image->GetWidth(), 0);
            auto target = Target();
            image->BltTo(target.Get(), 0, 0, 0, 0);
            EXPECT_GT(Drawn(target.Get()).count, 0) << "the outline";
        }
    }
}

TEST(StreamImage, StreamEndsAndCancelsLeaveTheOutline) {
    const std::string bytes = RawStream(6, 6);
    {  // failure in the payload: failed, the rows let go
        auto image = Make<AsyncRawImage>();
        TrickleStream stream(bytes);
        stream.Open(image.Get());
        // 40 bytes are the 12 of the header and 28 of payload, out of the 6 * 6 * 4 = 144 that the
        // pixels need.
        stream.Arrive(40);
        stream.Fail();
        EXPECT_EQ(image->GetLoadState(), 4);
        stream.Arrive(1000);
        EXPECT_EQ(image->GetLoadState(), 4) << "data after the end changes nothing";
    }
    {  // completion before the payload is whole: stays waiting, no decoder
        auto image = Make<AsyncRawImage>();
        TrickleStream stream(bytes);
        stream.Open(image.Get());
        stream.Arrive(40);
        stream.Complete();
        // The end of the stream is not taken as a failure, so the image neither becomes ready nor
        // goes to state 4.
        EXPECT_EQ(image->GetLoadState(), 2);
        EXPECT_EQ(image->OnStreamEvent(STREAM_DATA, 6, 0), 0);
        EXPECT_FALSE(image->IsReady());
    }
    {  // STREAM_DATA while idle, ready or cancelled changes nothing
        auto image = Make<AsyncRawImage>();
        // The event is sent by hand, since no stream has been opened that could send it.
        EXPECT_EQ(image->OnStreamEvent(STREAM_DATA, 0, 0), 0);
        EXPECT_EQ(image->GetLoadState(), 0);
        TrickleStream stream(bytes);
        stream.Open(image.Get());
        stream.Arrive(20);
        // Cancelled inside the payload, the image lets go of its stream, which is why the abort is
        // counted at once.
        image->CancelLoad();
        EXPECT_EQ(image->GetLoadState(), 5);
        EXPECT_EQ(stream.aborts, 1);
        EXPECT_EQ(image->OnStreamEvent(STREAM_DATA, 5, 0), 0);
        TrickleStream whole(bytes, true);
        EXPECT_EQ(whole.Open(image.Get()), 1) << "a new stream restarts it";
        EXPECT_EQ(image->OnStreamEvent(STREAM_DATA, 0, 0), 0);
        // The finished stream is no longer held, so there is nothing to abort and the picture is
        // kept.
        image->CancelLoad();
        EXPECT_TRUE(image->IsReady()) << "a ready image stays ready";
        EXPECT_EQ(whole.aborts, 0);
    }
}

TEST(StreamImage, ANewStreamAbortsTheOneStillHeld) {
    auto image = Make<AsyncRawImage>();
    // The two sizes differ, so a size or pixels left over from the first stream would fail the
    // check at the end.
    TrickleStream first(RawStream(3, 3)), second(RawStream(4, 2));
    first.Open(image.Get());
    first.Arrive(20);
    second.Open(image.Get());
    // Counted before the second stream delivers its pieces: taking the new stream is what aborts
    // the old one.
    EXPECT_EQ(first.aborts, 1);
    second.Trickle(7);
    ExpectRawPixels(image.Get(), 4, 2);
}

TEST(StreamImage, SynchronousLoadReadsTheSameFormAndFailsCleanly) {
    auto Load = [](ZelImage* image, const std::string& bytes) {
        auto stream = ZelRef<ZelMemStream>::Adopt(ZelMemStream::Create());
        stream->Write(bytes.data(), 1, int32_t(bytes.size()));
        // Writing leaves the position at the end, so the stream is rewound for the load to read
        // from the first byte.
        stream->Seek(0, ZelStream::kSeekSet);
        return image->LoadFmStream(stream.Get());
    };
    auto raw = Make<AsyncRawImage>();
    // A synchronous load answers 0 for success, unlike Open, which answers 1 for a finished
    // stream.
    EXPECT_EQ(Load(raw.Get(), RawStream(9, 3, true)), 0);
    ExpectRawPixels(raw.Get(), 9, 3);
    const std::string cut = RawStream(9, 3);
    // One byte short is enough to fail. The image was ready with a 9 x 3 picture, and the failed
    // load gives that up as well.
    EXPECT_EQ(Load(raw.Get(), cut.substr(0, cut.size() - 1)), -1);
    EXPECT_EQ(raw->GetLoadState(), 4);
    EXPECT_EQ(raw->GetWidth(), 0);

    auto rle = Make<AsyncRLEImage>();
    EXPECT_EQ(Load(rle.Get(), RunLengthStream(3, 3, 0x001F)), 0);
    EXPECT_TRUE(rle->IsReady());
    // A header with no payload behind it. The data size is positive as a signed number, so a sign
    // check lets it pass, but it is far above the 3 * 8 + 4 = 28 bytes that the picture loaded
    // before it used.
    EXPECT_EQ(Load(rle.Get(), Words({3, 3, 16, 0, 0x7FFFFFFF})), -1);
    EXPECT_EQ(rle->GetLoadState(), 4);
    EXPECT_EQ(rle->GetWidth(), 0);
}
