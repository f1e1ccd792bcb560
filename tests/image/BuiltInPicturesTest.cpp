// The host's built-in pictures (host/images/) are drawn here: the test makes
// them and compares them with the files. VEK_UPDATE_GOLDEN=1 writes the
// files from what the test makes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ImageFixtures.h"
#include "zelcore/ZelANKImage.h"
#include "zelcore/ZelCanvas.h"
#include "zelcore/ZelPixelFormat.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFolder = fs::path(__FILE__).parent_path().parent_path().parent_path() / "host" / "images";
constexpr int32_t kSide = 16;

uint32_t Rgb565(uint32_t rgb) { return ZelPixelFormat::FromRgb(16, rgb, nullptr); }

// A framed light box, the ground of both pictures.
uint32_t Box(int32_t x, int32_t y) {
    bool edge = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1;
    return Rgb565(edge ? 0x808080 : 0xE8E8E8);
}

// The failure picture: the box crossed out in red.
std::string FailurePicture() {
    return RleStream(kSide, kSide, [](int32_t x, int32_t y) {
        bool cross = x > 2 && x < kSide - 3 && (std::abs(x - y) <= 0 || std::abs(x + y - (kSide - 1)) <= 0 ||
                                                std::abs(x - y) == 1 || std::abs(x + y - (kSide - 1)) == 1);
        return cross ? Rgb565(0xD02020) : Box(x, y);
    });
}

// The loading picture: a blue dot going round the box, four steps of 150 ms.
std::string LoadingPicture() {
    const int32_t spots[4][2] = {{4, 4}, {9, 4}, {9, 9}, {4, 9}};
    std::vector<std::string> frames;
    for (const auto& spot : spots) {
        frames.push_back(RleStream(kSide, kSide, [&](int32_t x, int32_t y) {
            bool dot = x >= spot[0] && x < spot[0] + 3 && y >= spot[1] && y < spot[1] + 3;
            return dot ? Rgb565(0x3060D0) : Box(x, y);
        }));
    }
    return AnimationStream(kSide, kSide, Box(1, 1), {150, 150, 150, 150}, frames);
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void Check(const char* name, const std::string& made) {
    const fs::path path = kFolder / name;
    const char* update = std::getenv("VEK_UPDATE_GOLDEN");
    if (update && *update == '1') {
        fs::create_directories(kFolder);
        std::ofstream(path, std::ios::binary) << made;
    }
    EXPECT_EQ(ReadFile(path), made) << path << " differs; VEK_UPDATE_GOLDEN=1 rewrites it";
}

}  // namespace

TEST(BuiltInPictures, TheHostsFilesAreTheOnesDrawnHere) {
    Check("stddlfail.rle", FailurePicture());
    Check("stddlimg.ark", LoadingPicture());
}

TEST(BuiltInPictures, BothLoadAsTheirKinds) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"p.rle", FailurePicture()}, {"p.ark", LoadingPicture()}};
    for (const auto& c : cases) {
        PictureHost host;
        auto image = ZelRef<UrlImage>::Adopt(UrlImage::Create(&host));
        FakeStream stream(c.bytes);
        const UrlImage::Kind kind = UrlImage::KindOf(ZelString(std::u16string(c.name, c.name + 5).c_str()));
        EXPECT_EQ(image->LoadFromData(&stream, kind, 32), 0);
        EXPECT_EQ(image->GetWidth(), kSide) << c.name;
        EXPECT_EQ(image->GetHeight(), kSide) << c.name;
    }
}
