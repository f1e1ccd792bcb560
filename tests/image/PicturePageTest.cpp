// A page of local pictures shown by vekhost and written to PNG: the colours
// at known places of each picture's panel (the panels are found in the
// host's layout dump).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "support/PictureBuilder.h"
#include "support/PngImage.h"
#include "support/TempFolder.h"

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00, kWhite = 0xFFFFFF;

struct Box {
    int x, y, w, h;
};

std::string RunCommand(const std::string& command) {
    std::string output;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) output.append(buffer, n);
    pclose(p);
    return output;
}

// The nodes of the classes (alternatives of a pattern) in the dump.
std::vector<Box> Boxes(const std::string& dump, const std::string& classes = "VekUCPanel|ClickPanel") {
    std::vector<Box> boxes;
    std::regex line("(?:" + classes + R"() @(-?\d+),(-?\d+) (\d+)x(\d+))");
    for (std::sregex_iterator i(dump.begin(), dump.end(), line), end; i != end; ++i)
        boxes.push_back({std::stoi((*i)[1]), std::stoi((*i)[2]), std::stoi((*i)[3]), std::stoi((*i)[4])});
    return boxes;
}

// The colours at the middles of a picture's four quarters.
void ExpectQuarters(const PngImage& png, const Box& b, int tolerance) {
    const int x1 = b.x + b.w / 4, x2 = b.x + 3 * b.w / 4, y1 = b.y + b.h / 4, y2 = b.y + 3 * b.h / 4;
    EXPECT_TRUE(PictureBuilder::Near(png.At(x1, y1), kRed, tolerance)) << x1 << "," << y1;
    EXPECT_TRUE(PictureBuilder::Near(png.At(x2, y1), kGreen, tolerance)) << x2 << "," << y1;
    EXPECT_TRUE(PictureBuilder::Near(png.At(x1, y2), kBlue, tolerance)) << x1 << "," << y2;
    EXPECT_TRUE(PictureBuilder::Near(png.At(x2, y2), kYellow, tolerance)) << x2 << "," << y2;
}

// vekhost's layout dump of the folder's page.html, shown and written to png.
std::string ShowPage(const TempFolder& folder, const std::string& png) {
    return RunCommand(std::string("'") + VEK_HOST_PATH + "' --save-dir '" + folder.OsPath("save") +
                      "' --font fixed --do 'tick 20' --dump-layout --png '" + png + "' '" + folder.OsPath("page.html") +
                      "'");
}

}  // namespace

TEST(PicturePage, LocalPicturesShowOnThePage) {
    TempFolder folder;
    auto quarters = PictureBuilder::Quarters(40, 20, kRed, kGreen, kBlue, kYellow);
    folder.Write("q.bmp", PictureBuilder::Bmp(quarters, 8));
    folder.Write("q.gif", PictureBuilder::Gif(quarters, true));
    folder.Write("q.jpg", PictureBuilder::Jpeg(quarters));
    folder.Write("page.html",
                 "<html><body><img src=\"q.bmp\"><img src=\"q.gif\" width=20><hr size=4>"
                 "<img src=\"q.jpg\" height=40><img src=\"none.bmp\"></body></html>");
    const std::string png = folder.OsPath("out.png");
    std::string output = ShowPage(folder, png);
    std::vector<Box> panels = Boxes(output);
    ASSERT_EQ(panels.size(), 5u) << output;
    PngImage shot;
    ASSERT_TRUE(shot.Read(png)) << output;

    const Box& bmp = panels[0];
    EXPECT_EQ(bmp.w, 40);
    EXPECT_EQ(bmp.h, 20);
    ExpectQuarters(shot, bmp, 0);  // colours that 16 bits hold exactly

    const Box& gif = panels[1];  // scaled to the width asked for
    EXPECT_EQ(gif.w, 20);
    EXPECT_EQ(gif.h, 10);
    ExpectQuarters(shot, gif, 0);

    const Box& rule = panels[2];
    EXPECT_EQ(rule.h, 4);
    EXPECT_GT(rule.w, 200);
    EXPECT_NE(shot.At(rule.x + rule.w / 2, rule.y + 1), kWhite);

    const Box& jpeg = panels[3];
    EXPECT_EQ(jpeg.w, 80);
    EXPECT_EQ(jpeg.h, 40);
    ExpectQuarters(shot, jpeg, 24);

    // The missing picture shows the host's failure picture: a framed box
    // crossed out in red.
    const Box& failed = panels[4];
    EXPECT_EQ(failed.w, 16);
    EXPECT_EQ(failed.h, 16);
    EXPECT_TRUE(PictureBuilder::Near(shot.At(failed.x + 4, failed.y + 4), 0xD02020, 8));
    EXPECT_TRUE(PictureBuilder::Near(shot.At(failed.x + 1, failed.y + 7), 0xE8E8E8, 8));
}

// A cell's picture stretched over the cell, and a row's picture showing
// where its cells draw nothing (the second cell and the gaps between).
TEST(PicturePage, TableBackgroundPictures) {
    TempFolder folder;
    folder.Write("q.bmp", PictureBuilder::Bmp(PictureBuilder::Quarters(40, 20, kRed, kGreen, kBlue, kYellow), 8));
    folder.Write("y.bmp", PictureBuilder::Bmp(PictureBuilder::Quarters(4, 4, kYellow, kYellow, kYellow, kYellow), 24));
    folder.Write("page.html",
                 "<html><body><table colwidth=\"80,40\" cellpadding=0><tr background=\"y.bmp\">"
                 "<td background=\"q.bmp\" height=40></td><td height=40></td></tr></table></body></html>");
    const std::string png = folder.OsPath("out.png");
    std::string output = ShowPage(folder, png);
    std::vector<Box> cells = Boxes(output, "TableCell");
    ASSERT_EQ(cells.size(), 2u) << output;
    PngImage shot;
    ASSERT_TRUE(shot.Read(png)) << output;
    const Box& pictured = cells[0];
    EXPECT_EQ(pictured.w, 80) << output;
    EXPECT_EQ(pictured.h, 40) << output;
    ExpectQuarters(shot, pictured, 0);
    const Box& plain = cells[1];
    EXPECT_EQ(shot.At(plain.x + plain.w / 2, plain.y + plain.h / 2), kYellow) << output;
    EXPECT_EQ(shot.At(pictured.x + pictured.w + 2, pictured.y + 1), kYellow) << output;  // the gap
}
