/*
 * Tests how AnimatedImage loads, plays, draws and refuses animation streams. The helpers build the
 * bytes in memory: seven header words, an optional palette, one delay per frame, then the frames.
 * A test hands them over in one synchronous load or through a TrickleStream that delivers them in
 * portions. Playback is driven by drawing: a drawing reads the FakeClock and may step the image,
 * so the order of clock changes and drawings is part of a case. The later tests break, cancel or
 * reset a load midway.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StreamImageFixtures.h"
#include "image/AnimatedImage.h"
#include "support/FakeClock.h"
#include "support/TrickleStream.h"
#include "zelcore/ZelMemStream.h"

namespace {

constexpr int32_t kSide = 2;

// Frame i fills the picture with colour i + 1 (16-bit), over key 0x0F.
std::string Animation(const std::vector<uint32_t>& delays, uint32_t format = 16) {
    // The words are width, height, bits per pixel, 0, frame count, key and palette flag, 28 bytes
    // in all. With flag 0 the delays follow at once.
    std::string s = Words({kSide, kSide, format, 0, uint32_t(delays.size()), 0x0F, 0});
    for (uint32_t d : delays) s += Word(d);
    // Keep to 14 frames at most: frame 14 would get colour 15, which is the key 0x0F.
    for (size_t i = 0; i < delays.size(); ++i) s += RunLengthStream(kSide, kSide, uint16_t(i + 1));
    return s;
}

// An 8-bit animation over key index 0: one frame, index 1 on row 0 and row 1
// left transparent; entry 0 is 0x0000FF, entry 1 0xFF8040.
std::string PalettedAnimation() {
    // Two entries and 254 zero ones make 256 entries of 4 bytes, 1024 bytes, the longest palette
    // the loader accepts.
    std::string palette = Word(0x0000FF) + Word(0xFF8040) + std::string(254 * 4, '\0');
    const std::string data = Words({ZelRLEImage::MakeOp(ZelRLEImage::kFill, 2), 1,
                                    ZelRLEImage::MakeOp(ZelRLEImage::kSkip, 0),
                                    ZelRLEImage::MakeOp(ZelRLEImage::kEnd, 0)});
    // Flag 1 puts the palette before the single delay. The frame's fifth word is the length of its
    // data before Stored wraps it; data longer than that is refused.
    return Words({kSide, kSide, 8, 0, 1, 0, 1}) + Compressed(1, palette) + Word(0) +
           Words({kSide, kSide, 8, 0, uint32_t(data.size())}) + Stored(data);
}

ZelRef<AnimatedImage> Make() { return ZelRef<AnimatedImage>::Adopt(AnimatedImage::Create()); }

int32_t LoadSync(AnimatedImage* image, const std::string& bytes) {
    auto stream = ZelRef<ZelMemStream>::Adopt(ZelMemStream::Create());
    stream->Write(bytes.data(), 1, int32_t(bytes.size()));
    // Writing leaves the position at the end, so without this seek the load would find nothing to
    // read.
    stream->Seek(0, ZelStream::kSeekSet);
    return image->LoadFmStream(stream.Get());
}

ZelRef<AnimatedImage> Loaded(const std::string& bytes) {
    auto image = Make();
    // An ASSERT cannot be used here because it returns without a value; a failed load is reported
    // and the test goes on.
    EXPECT_EQ(LoadSync(image.Get(), bytes), 0);
    return image;
}

// The colour the animation shows once drawn at the clock's time.
uint32_t Shown(AnimatedImage* image) {
    // Drawing is what steps the animation, so a call here changes the image's state. The colour is
    // then read from the image's own pixels, not from the target.
    auto target = Target(kSide, kSide);
    image->BltTo(target.Get(), 0, 0, kSide, kSide, 0, 0, 0, 0);
    return image->GetPixel(1, 1);
}

}  // namespace

TEST(AnimatedImage, PlaysItsFramesByTheirDelays) {
    const struct {
        const char* name;
        uint32_t start;
        std::vector<uint32_t> delays;
        // A frame gives way once more than its delay has passed: with 100 it still shows at 100
        // and is gone at 101. In the long pause 60000150 modulo the round of 600 is 150, past the
        // first 100, so frame 1 shows. Where the clock wraps, +150 reads as 22, and the unsigned
        // difference is still 150.
        std::vector<std::pair<uint32_t, uint32_t>> shown;  // (clock since the first drawing, colour)
    } cases[] = {
        {"a delay of 0 ends it", 1000, {100, 100, 0}, {{0, 1}, {100, 1}, {101, 2}, {200, 2}, {201, 3}, {900000, 3}}},
        // The second drawing moves the frame's start to +100; the third wraps
        // 350 to 150 and lands on frame 0 again.
        {"wraps round", 1000, {100, 100}, {{0, 1}, {150, 2}, {450, 1}, {520, 2}, {610, 1}}},
        {"the clock wraps", 0xFFFFFF80u, {100, 100}, {{0, 1}, {150, 2}, {250, 1}}},
        {"started at clock 0", 0, {100, 100}, {{0, 1}, {150, 2}}},
        {"a negative delay counts as 0", 1000, {0xFFFFFFFF, 100}, {{0, 1}, {5000, 1}}},
        {"delays are cut to 10 minutes", 1000, {0x7FFFFFFF, 100}, {{0, 1}, {600000, 1}, {600001, 2}}},
        {"long pauses between drawings", 1000, {100, 200, 300}, {{0, 1}, {100000 * 600 + 150, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock(c.start);
        auto image = Loaded(Animation(c.delays));
        ASSERT_EQ(image->GetFrameCount(), int32_t(c.delays.size()));
        for (const auto& [at, colour] : c.shown) {
            // The cases of one row share an image and must run in order, since each drawing starts
            // from the frame and start time the last one left.
            FakeClock::now = c.start + at;
            EXPECT_EQ(Shown(image.Get()), colour) << at;
        }
    }
}

TEST(AnimatedImage, CommandsSeekAndRestartTheTiming) {
    FakeClock clock(500);
    // With delays of 0 no frame gives way by itself, so what moves the image here is the commands.
    auto image = Loaded(Animation({0, 0, 0}));
    EXPECT_EQ(image->Command(AnimatedImage::kCommandForceFrame, 7, 0), 0);
    EXPECT_EQ(image->GetCurrentFrame(), 1) << "7 modulo 3";
    EXPECT_EQ(Shown(image.Get()), 2u);
    // The forced frame is drawn whole once, not at every drawing.
    image->ZelRawImage::FillRect(0, 0, 0, 0, 0x1234);
    // The 0x1234 pixel is a marker: a second full drawing of the forced frame would cover it with
    // colour 2.
    Shown(image.Get());
    EXPECT_EQ(image->GetPixel(0, 0), 0x1234u);
    // Seeking to -1 gives the last of 3 frames. C++'s own -1 % 3 is -1, so a plain remainder would
    // not do.
    image->Command(AnimatedImage::kCommandSeekFrame, -1, 0);
    EXPECT_EQ(image->GetCurrentFrame(), 2);
    image->Command(AnimatedImage::kCommandSeekFrame, 0, 0);
    EXPECT_EQ(Shown(image.Get()), 1u);
    // An unknown command number is answered with 0 and leaves the current frame alone.
    EXPECT_EQ(image->Command(9, 1, 0), 0);
    EXPECT_EQ(image->GetCurrentFrame(), 0);

    auto timed = Loaded(Animation({100, 100}));
    Shown(timed.Get());
    FakeClock::now += 1000;
    timed->Command(AnimatedImage::kCommandSeekFrame, 1, 0);
    EXPECT_EQ(Shown(timed.Get()), 2u) << "the timing starts again at the seek";
    // Frame 1 still shows after its full 100 ms; one more ends it and the animation wraps to frame
    // 0.
    FakeClock::now += 100;
    EXPECT_EQ(Shown(timed.Get()), 2u);
    FakeClock::now += 1;
    EXPECT_EQ(Shown(timed.Get()), 1u);
}

TEST(AnimatedImage, EightBitAnimationIsKeyedAndItsPaletteFitsTheTarget) {
    auto image = Loaded(PalettedAnimation());
    ASSERT_EQ(image->GetBitsPerPixel(), 8);
    // The target is filled with 0x1357 first, so a pixel that still holds it was skipped. The pair
    // is one pixel of row 0, index 1, and one of row 1, the key index.
    auto onto = [&](int32_t format, uint32_t mode) {
        auto target = ZelRef<ZelRawImage>::Adopt(ZelRawImage::Create());
        target->Reset(kSide, kSide, format);
        target->FillRect(0, 0, 1, 1, 0x1357);
        EXPECT_EQ(image->BltTo(target.Get(), 0, 0, kSide, kSide, 0, 0, mode, 0), 0);
        return std::pair(target->GetPixel(0, 0), target->GetPixel(0, 1));
    };
    // 0xFF8040 in 16 bits is 31 red, 32 green and 8 blue: 0xF800 + 0x0400 + 0x0008 = 0xFC08.
    EXPECT_EQ(onto(16, 0), std::pair(0xFC08u, 0x1357u)) << "mode 0 skips the key colour";
    EXPECT_EQ(image->GetPal()->GetEntry(1), 0xFC08u);
    // The order 16, 32, 16 matters: the palette has just been turned into 16-bit colours, and the
    // 32-bit drawing must still get the full 0xFF of red.
    EXPECT_EQ(onto(32, 0), std::pair(0xFF8040u, 0x1357u)) << "the colours as read for a 32-bit target";
    EXPECT_EQ(onto(16, 1), std::pair(0xFC08u, 0x001Fu)) << "other modes draw the key too";
    EXPECT_EQ(image->GetPal()->GetEntry(1), 0xFC08u);
}

TEST(AnimatedImage, AnAnimationWithoutFramesDrawsNothing) {
    const std::string bytes = Animation({});
    auto image = Loaded(bytes);
    auto target = Target(kSide, kSide);
    EXPECT_EQ(image->BltTo(target.Get(), 0, 0, kSide, kSide, 0, 0, 0, 0), 0);
    EXPECT_EQ(image->BltTo(target.Get(), 0, 0, 0, 0), 0);
    EXPECT_EQ(Drawn(target.Get()).count, 0);
    EXPECT_EQ(image->SeekFrame(0, true), -1);
    // With no frames there is nothing to take 3 modulo of, so the command must return before any
    // division by the count.
    EXPECT_EQ(image->Command(AnimatedImage::kCommandForceFrame, 3, 0), 0);

    auto fed = Make();
    TrickleStream stream(bytes, true);
    EXPECT_EQ(stream.Open(fed.Get()), 1);
    EXPECT_EQ(fed->GetLoadState(), AnimatedImage::kIdle);
}

TEST(AnimatedImage, FillsItselfFromAStreamWholeAndInPieces) {
    FakeClock clock(100);
    for (const std::string& bytes : {Animation({100, 100, 100}), PalettedAnimation()}) {
        auto expected = Loaded(bytes);
        // Piece 0 means all bytes are there at Open, which then answers 1 instead of 0. Pieces of
        // 1 and 6 split the 4-byte words; the first piece of 33 runs past the 28-byte header into
        // what follows.
        for (size_t piece : {size_t(0), size_t(1), size_t(6), size_t(33)}) {
            SCOPED_TRACE(piece);
            auto image = Make();
            TrickleStream stream(bytes, piece == 0);
            EXPECT_EQ(stream.Open(image.Get()), piece == 0 ? 1 : 0);
            if (piece) {
                EXPECT_EQ(stream.Trickle(piece), 1);
            }
            EXPECT_EQ(image->GetLoadState(), AnimatedImage::kIdle);
            EXPECT_EQ(image->GetFrameCount(), expected->GetFrameCount());
            EXPECT_EQ(image->GetCurrentFrame(), 0);
            EXPECT_EQ(image->GetBitsPerPixel(), expected->GetBitsPerPixel());
            EXPECT_EQ(image->GetPixel(0, 0), expected->GetPixel(0, 0));
            EXPECT_EQ(image->GetPixel(1, 1), expected->GetPixel(1, 1));
            EXPECT_EQ(stream.aborts, 0);
        }
    }
}

TEST(AnimatedImage, DrawingWhileItLoadsDoesNotStep) {
    FakeClock clock(100);
    const std::string bytes = Animation({100, 100, 100});
    auto image = Make();
    TrickleStream stream(bytes);
    stream.Open(image.Get());
    stream.Arrive(AnimatedImage::kHeaderSize);
    auto target = Target(kSide, kSide);
    EXPECT_EQ(image->BltTo(target.Get(), 0, 0, kSide, kSide, 0, 0, 0, 0), 0);
    EXPECT_EQ(Drawn(target.Get()).count, 0) << "no delays yet";
    // Three delays take 12 bytes and a 16-bit frame of this size 40; other tests count on the same
    // sizes.
    stream.Arrive(12 + 40);  // the delays and the first frame
    FakeClock::now += 100000;
    Shown(image.Get());
    EXPECT_EQ(image->GetCurrentFrame(), -1) << "no frame is shown before the load ends";
    stream.Trickle(1000);
    EXPECT_EQ(image->GetLoadState(), AnimatedImage::kIdle);
    // The long wait before the first drawing must not count: frame 0 still shows, and then gets
    // its full 100 ms.
    FakeClock::now += 100000;
    EXPECT_EQ(Shown(image.Get()), 1u) << "the timing starts once the frames are in";
    FakeClock::now += 101;
    EXPECT_EQ(Shown(image.Get()), 2u);
}

TEST(AnimatedImage, RefusesEveryDamagedHeaderField) {
    const std::string frame = RunLengthStream(kSide, kSide, 1);
    // A valid delay and frame follow most of the damaged headers, so those are refused for the bad
    // field and not for missing bytes.
    const std::string tail = Word(100) + frame;
    auto header = [](uint32_t w, uint32_t h, uint32_t n, uint32_t flag = 0) { return Words({w, h, 16, 0, n, 0, flag}); };
    const struct {
        const char* name;
        // The values sit just past the limits: 8192 x 2049 is one row more than 16 x 1024 x 1024
        // pixels though neither side is too long, and 1028 bytes are 257 palette entries. The 1025
        // delays are all supplied, so the count itself is what fails.
        std::string bytes;
    } cases[] = {
        {"width 0", header(0, 2, 1) + tail},
        {"height above 8192", header(2, 8193, 1) + tail},
        {"above 16 megapixels", header(8192, 2049, 1) + tail},
        {"negative frame count", header(2, 2, 0xFFFFFFFF) + tail},
        {"more than 1024 frames", header(2, 2, 1025) + std::string(1025 * 4, '\0') + tail},
        {"palette longer than 256 entries", header(2, 2, 1, 1) + Stored(std::string(1028, '\0')) + tail},
        {"damaged palette", header(2, 2, 1, 1) + Word(1) + Word(4) + "\xFF\xFF\xFF\xFF" + Word(0) + tail},
        {"damaged frame header", header(2, 2, 1) + Word(100) + Words({0, 2, 16, 0, 8}) + Stored("12345678")},
        {"frame data longer than its size", header(2, 2, 1) + Word(100) + Words({2, 2, 16, 0, 8}) + Stored("123456789")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = Make();
        EXPECT_EQ(LoadSync(image.Get(), c.bytes), -1);
        EXPECT_EQ(image->GetWidth(), 0);
        EXPECT_EQ(image->GetFrameCount(), 0);
        for (bool whole : {true, false}) {
            auto fed = Make();
            TrickleStream stream(c.bytes, whole);
            stream.Open(fed.Get());
            if (!whole) stream.Trickle(5);
            EXPECT_EQ(fed->GetLoadState(), AnimatedImage::kIdle);
            // A refused stream is aborted exactly once, whether the damage is met inside Open or
            // in a later piece.
            EXPECT_EQ(stream.aborts, 1) << (whole ? "whole" : "in pieces");
        }
    }
    auto cut = Make();
    const std::string whole = Animation({100, 100});
    // One missing byte fails the whole synchronous load and empties the image, unlike a fed stream
    // that fails midway, which keeps its finished frames.
    EXPECT_EQ(LoadSync(cut.Get(), whole.substr(0, whole.size() - 1)), -1);
    EXPECT_EQ(cut->GetWidth(), 0);
}

TEST(AnimatedImage, AFailedStreamKeepsTheFramesThatCame) {
    FakeClock clock(100);
    const std::string bytes = Animation({100, 100, 100});
    auto image = Make();
    TrickleStream stream(bytes);
    stream.Open(image.Get());
    stream.Arrive(AnimatedImage::kHeaderSize + 12 + 40 + 10);  // one frame and a piece
    stream.Fail();
    EXPECT_EQ(image->GetLoadState(), AnimatedImage::kIdle);
    EXPECT_EQ(image->GetFrameCount(), 3);
    EXPECT_EQ(Shown(image.Get()), 1u);
    FakeClock::now += 101;
    Shown(image.Get());
    EXPECT_EQ(image->GetCurrentFrame(), 1) << "a failed frame takes its turn";
    // This is 301 ms after the first drawing: 201 into frame 1, less 100 for it and 100 for frame
    // 2, leaves 1 ms on frame 0.
    FakeClock::now += 200;
    EXPECT_EQ(Shown(image.Get()), 1u) << "a missing frame is skipped";
}

TEST(AnimatedImage, OneStreamAtATimeAndNoneAfterACancel) {
    const std::string bytes = Animation({100, 100});
    auto image = Make();
    TrickleStream stream(bytes), other(bytes, true);
    stream.Open(image.Get());
    stream.Arrive(AnimatedImage::kHeaderSize + 8 + 30);  // inside the first frame
    // The second stream is turned away untouched, neither read nor aborted, although it could have
    // been loaded at once.
    EXPECT_EQ(other.Open(image.Get()), -1);
    EXPECT_EQ(other.aborts, 0);
    EXPECT_EQ(other.Position(), 0u);
    image->CancelLoad();
    EXPECT_EQ(image->GetLoadState(), AnimatedImage::kStopped);
    EXPECT_EQ(stream.aborts, 1) << "the frame being loaded lets the stream go without aborting it again";
    EXPECT_EQ(other.Open(image.Get()), -1);
    // This drops the reference and is not the image's own Reset. Locals die in reverse order, so
    // it is done by hand while the stream can still count aborts.
    image.Reset();
    EXPECT_EQ(stream.aborts, 1);
}

TEST(AnimatedImage, AResetDuringALoadStopsIt) {
    const std::string bytes = Animation({100, 100});
    // The two points are a load waiting for its delays and one inside a frame, where the frame is
    // reading the stream too.
    for (size_t upTo : {size_t(AnimatedImage::kHeaderSize), size_t(AnimatedImage::kHeaderSize + 8 + 30)}) {
        SCOPED_TRACE(upTo);
        auto image = Make();
        TrickleStream stream(bytes);
        stream.Open(image.Get());
        stream.Arrive(upTo);
        image->Reset(4, 4, 32);
        EXPECT_EQ(stream.aborts, 1);
        // A reset leaves the image idle, while CancelLoad leaves it stopped. The depth stays the
        // stream's 16, not the 32 passed in.
        EXPECT_EQ(image->GetLoadState(), AnimatedImage::kIdle);
        EXPECT_EQ(image->GetBitsPerPixel(), 16);
        // An event that arrives after the reset is answered with 0 and starts nothing.
        EXPECT_EQ(image->OnStreamEvent(STREAM_DATA, 0, 0), 0);
        image.Reset();
        EXPECT_EQ(stream.aborts, 1) << "no frame aborts it again";
    }
}
