/*
 * Tests ZelANKImage, which loads an animation from a stream in one call and picks the frame by the
 * clock when drawn. The helpers build a stream from solid frames, load it and read the shown
 * colour back from a fresh canvas. Playback, animations without any time and damaged streams are
 * covered in turn.
 */
#include <gtest/gtest.h>

#include <string>

#include "ImageFixtures.h"
#include "support/FakeClock.h"
#include "zelcore/ZelANKImage.h"
#include "zelcore/ZelCanvas.h"

namespace {

// Frame i is a 2 x 2 picture of colour i + 1, drawn over key 0x0F.
std::string Animation(const std::vector<uint32_t>& delays, uint32_t key = 0x0F) {
    std::vector<std::string> frames;
    for (size_t i = 0; i < delays.size(); ++i) frames.push_back(SolidRle(2, 2, uint16_t(i + 1)));
    return AnimationStream(2, 2, key, delays, frames);
}

// The image is returned even when the load failed, so that a test can check what is left in it.
ZelRef<ZelANKImage> Load(const std::string& bytes, int32_t* result = nullptr) {
    auto image = ZelRef<ZelANKImage>::Adopt(ZelANKImage::Create());
    FakeStream stream(bytes);
    int32_t r = image->LoadFmStream(&stream);
    if (result) *result = r;
    return image;
}

// The colour the animation shows, drawn at the clock's time.
uint32_t Shown(ZelANKImage* image) {
    // A new canvas for each drawing means no pixel of an earlier frame can remain, and the key
    // shows where no frame is drawn.
    auto canvas = ZelRef<ZelCanvas>::Adopt(ZelCanvas::Create());
    canvas->Reset(2, 2, 16);
    image->BltTo(canvas.Get(), 0, 0, 0, 0);
    return canvas->GetPixel(1, 1);
}

}  // namespace

TEST(ZelANKImage, PlaysItsFramesByTheirDelays) {
    // (clock since the first drawing, frame shown)
    FakeClock clock(0xFFFFFF00u);  // wraps during the test
    auto image = Load(Animation({100, 50, 0, 200}));
    ASSERT_EQ(image->GetFrameCount(), 4);
    const struct {
        uint32_t at;
        // A frame gives way as soon as its delay is reached: 100 already shows colour 2. Frame 2
        // has no time, so 150 goes straight to colour 4. A round is 350 ms: 460 is 110 into the
        // second, and 1400 is four full rounds.
        uint32_t colour;
    } cases[] = {{0, 1}, {99, 1}, {100, 2}, {149, 2}, {150, 4}, {349, 4}, {350, 1}, {460, 2}, {1400, 1}};
    const uint32_t start = FakeClock::now;
    for (const auto& c : cases) {
        FakeClock::now = start + c.at;
        EXPECT_EQ(Shown(image.Get()), c.colour) << c.at;
    }
}

TEST(ZelANKImage, FramesWithoutTimeStayPut) {
    FakeClock clock(5);
    auto none = Load(Animation({}));
    EXPECT_EQ(none->GetFrameCount(), 0);
    EXPECT_EQ(Shown(none.Get()), 0x0Fu);  // the background alone
    // Delays that add up to 0 give no round to place the clock in, so the first frame stays.
    auto still = Load(Animation({0, 0}));
    FakeClock::now += 1000;
    EXPECT_EQ(Shown(still.Get()), 1u);
}

TEST(ZelANKImage, DamagedStreamsFail) {
    const std::string good = Animation({10, 10});
    const struct {
        const char* what;
        // The header is 28 bytes, so 28 + 6 ends inside the second delay. 8000 x 8000 keeps both
        // sides within 8192 and fails on the 64 million pixels alone.
        std::string bytes;
    } cases[] = {
        {"cut inside the header", good.substr(0, 20)},
        {"cut inside the delays", good.substr(0, 28 + 6)},
        {"cut inside a frame", good.substr(0, good.size() - 3)},
        {"a negative frame count", Words({2, 2, 16, 0, 0xFFFFFFFF, 0, 0})},
        {"too many frames", Words({2, 2, 16, 0, 1025, 0, 0}) + std::string(1025 * 4, '\0')},
        {"width 0", Words({0, 2, 16, 0, 0, 0, 0})},
        {"a side above 8192", Words({9000, 2, 16, 0, 0, 0, 0})},
        {"more than 16 megapixels", Words({8000, 8000, 16, 0, 0, 0, 0})},
        {"a frame larger than the picture", Words({2, 2, 16, 0, 1, 0, 0, 10}) + SolidRle(3, 2, 1)},
        {"a frame claiming more data than its pixels need",
         Words({2, 2, 16, 0, 1, 0, 0, 10}) + Words({2, 2, 16, 0, 1 << 20, 0, 1 << 20})},
        {"a palette that is not there", Words({2, 2, 8, 0, 0, 0, 1})},
    };
    for (const auto& c : cases) {
        // Starting from 0 makes sure that the -1 comes from the load.
        int32_t result = 0;
        auto image = Load(c.bytes, &result);
        EXPECT_EQ(result, -1) << c.what;
        EXPECT_EQ(image->GetWidth(), 0) << c.what;
        EXPECT_EQ(image->GetFrameCount(), 0) << c.what;
    }
}
