// A table on the screen vekhost writes: cell colours, borders and a cell
// that spans two rows, read back from the PNG.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/PngImage.h"
#include "support/TempFolder.h"

namespace {

// Gives the exit status, or -1 when the shell could not be started or did not exit normally, so
// such a run never passes for a 0. New text is added after what output already holds.
int RunHost(const std::string& arguments, const std::string& folder, std::string& output) {
    // The shell splits the arguments, so callers quote their own paths. If cd fails, && keeps
    // vekhost from starting. Error output joins the same pipe.
    std::string command = "cd '" + folder + "' && " + std::string(VEK_HOST_PATH) + " " + arguments + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    // The pipe is read to its end before pclose, so a long output cannot block the program while
    // it is being waited for.
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// Columns of 40 and 30 (100 wide, spacing 10), padding 2, a red border on
// every cell: green "a" 30 high at (10, 10); blue "b" at (60, 10) spanning
// both rows (30 + 10 + 20 = 60 high); yellow, 20 high, at (10, 50).
TEST(HostTable, DrawsCellColoursBordersAndSpansOnThePage) {
    TempFolder temp;
    // Rows start at 10 and at 10 + 30 + 10 = 50, and the blue cell runs across the gap between
    // them.
    temp.Write("t.html",
               "<html><body><table width=100 colwidth=\"40,40\" border=1 bordercolor=#ff0000 cellpadding=2>"
               "<tr><td bgcolor=#00ff00 height=30>a</td><td bgcolor=#0000ff rowspan=2>b</td></tr>"
               "<tr><td bgcolor=#ffff00 height=20></td></tr></table></body></html>");
    std::string output;
    ASSERT_EQ(RunHost("--save-dir '" + temp.OsPath() + "/save' --font fixed --size 120x100 --dump-layout --png '" +
                          temp.OsPath() + "/t.png' t.html",
                      temp.OsPath(), output),
              0)
        << output;
    PngImage png;
    ASSERT_TRUE(png.Read(temp.OsPath() + "/t.png"));
    ASSERT_EQ(png.GetWidth(), 120u);
    struct Probe {
        uint32_t x, y, rgb;
        const char* what;
    };
    // The points at (55, 30), (75, 75) and (95, 30) must stay white, which catches a cell that
    // grows into the spacing; (75, 60) proves the span.
    const Probe probes[] = {
        {5, 5, 0xFFFFFF, "spacing above and left"},
        {10, 10, 0xFF0000, "green cell's border"},
        {30, 30, 0x00FF00, "green cell"},
        {49, 39, 0xFF0000, "green cell's far corner"},
        {55, 30, 0xFFFFFF, "spacing between the cells"},
        {75, 30, 0x0000FF, "blue cell"},
        {75, 60, 0x0000FF, "blue cell in the second row"},
        {89, 69, 0xFF0000, "blue cell's far corner"},
        {75, 75, 0xFFFFFF, "below the table's rows"},
        {10, 50, 0xFF0000, "yellow cell's border"},
        {30, 60, 0xFFFF00, "yellow cell"},
        {95, 30, 0xFFFFFF, "inside the table, right of the cells"},
    };
    for (const Probe& p : probes) EXPECT_EQ(png.At(p.x, p.y), p.rgb) << p.what << " at " << p.x << "," << p.y;
    int text = 0;
    // Only the green cell's text area is counted, clear of its red border at 10.
    for (uint32_t y = 12; y < 28; ++y)
        for (uint32_t x = 12; x < 22; ++x) text += png.At(x, y) == 0x000000;
    EXPECT_GT(text, 5) << "the cell's text inside its padding";
    // The row is as wide as the table, not just its cell.
    EXPECT_NE(output.find("      TableRow @0,50 100x20 kind 0\n"), std::string::npos) << output;
}
