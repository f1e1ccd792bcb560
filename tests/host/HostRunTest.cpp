/*
 * Starts the built vekhost with real command lines and checks what a user would get: its exit
 * status, the lines it prints and the PNG it writes. Each test makes a temporary folder for its
 * files, hands the arguments to RunHost, then searches the collected output or reads the picture
 * back through PngImage. Where later checks need a successful run, the status is asserted first,
 * with the output as the failure message. A fixed font and a set view size keep positions and
 * pixels predictable, so layouts and colours can be compared exactly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/HostRun.h"
#include "support/PngImage.h"
#include "support/TempFolder.h"
#include "support/TestSupport.h"

TEST(HostRun, ShowsTheBundledExampleWithoutAPage) {
    TempFolder temp;
    std::string save = temp.OsPath() + "/save";
    std::string png = temp.OsPath() + "/welcome.png";
    std::string output;
    ASSERT_EQ(RunHost("--save-dir '" + save + "' --size 176x208 --png '" + png + "'", output), 0) << output;
    // The example is expected beside the program, so its path comes from VEK_HOST_PATH and does
    // not depend on the folder the test runs in.
    std::string bin = std::filesystem::path(VEK_HOST_PATH).parent_path().string();
    std::string example;
    // The events print file addresses with backslashes, so the path must be turned round before it
    // can match.
    for (char c : bin + "/examples/welcome.html") example += c == '/' ? '\\' : c;
    // rfind from position 0 can match only at the very start, so these must be the first two lines
    // printed; the same text further down would not count.
    EXPECT_EQ(output.rfind("save folder: " + save + "\nEVT_NAVIGATE_START \"file\\" + example + "\"\n", 0), 0u)
        << output;
    EXPECT_NE(output.find("\nEVT_LOAD_DONE 0\n"), std::string::npos) << output;
    PngImage image;
    ASSERT_TRUE(image.Read(png));
    EXPECT_EQ(image.GetWidth(), 176u);
    EXPECT_EQ(image.GetHeight(), 208u);
    EXPECT_TRUE(std::filesystem::is_regular_file(save + "/vekhost.ini"));
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(VEK_HOST_PATH).parent_path() / "images"));
}

// A run a person could follow: every notification as one line, the host's
// own error page, variables, history and the layout of the page shown.
TEST(HostRun, RunsItsCommandsBetweenTheControlsCalls) {
    TempFolder temp;
    temp.Write("a.html", "<html><head><title>A</title></head><body><h1>Hi</h1><pre>one</pre></body></html>");
    temp.Write("sorry.html", "<html><title>Sorry</title></html>");
    std::string dir = ToUtf8(temp.Path());
    // Options and scripts take the system's form of the folder from OsPath, while the events print
    // it with backslashes, so the test needs both spellings.
    std::string url = "file\\" + dir + "\\";
    // The png command comes before the first navigate, so a.png holds the page given on the
    // command line. Each wait lets the load before it end, which keeps the events of one page
    // apart from those of the next. The last address only leads to a.html once p has been replaced
    // by its value.
    temp.Write("s.txt", "network-error sorry.html\nvariable p a\nkey down\npng " + temp.OsPath() +
                            "/a.png\nnavigate missing.html\nwait\nback\nwait\nnavigate [%=p%].html\nwait\n");
    std::string output;
    ASSERT_EQ(RunHost("--save-dir '" + temp.OsPath() + "/save' --font fixed --size 120x80 --dump-layout --script '" +
                          temp.OsPath() + "/s.txt' a.html",
                      output, temp.OsPath()),
              0)
        << output;
    // 80 is the length of the whole of a.html, but the log quotes just its first 60 characters and
    // adds dots. The error page has 33 characters and is quoted in full.
    const std::string a = "EVT_PAGE_TEXT 80 \"<html><head><title>A</title></head><body><h1>Hi</h1><pre>one\"...\n"
                          "EVT_META null\nEVT_LOAD_DONE 0\n";
    // The whole output is compared, so one line too many or out of order fails. The missing page
    // gets no EVT_LOAD_DONE of its own: the one after EVT_LOAD_FAILED belongs to sorry.html. The
    // address with the variable is logged as written, before p is asked for. In the layout a label
    // is 6 wide per character plus 4: "Hi" gives 16 and "one" gives 22.
    EXPECT_EQ(output, "save folder: " + temp.OsPath() + "/save\n"
                      "EVT_NAVIGATE_START \"" + url + "a.html\"\n" + a +
                      "EVT_NAVIGATE_START \"" + url + "missing.html\"\n"
                      "EVT_NETWORK_ERROR \"" + url + "sorry.html\"\n"
                      "EVT_NAVIGATE_START \"" + url + "sorry.html\"\n"
                      "EVT_LOAD_FAILED 0\n"
                      "EVT_PAGE_TEXT 33 \"<html><title>Sorry</title></html>\"\n"
                      "EVT_LOAD_DONE 0\n"
                      "EVT_NAVIGATE_START \"" + url + "a.html\"\n" + a +
                      "EVT_NAVIGATE_START \"" + url + "[%=p%].html\"\n"
                      "EVT_GET_VARIABLE \"p\" = \"a\"\n" + a +
                      "focus none of 0\n"
                      "scroll 0,0\n"
                      "PageView @0,0 120x80\n"
                      "  FlowRow @0,0 114x16 kind 1\n"
                      "    TextLabel @0,0 16x16 \"Hi\"\n"
                      "  FlowRow @0,16 114x16 kind 1\n"
                      "    TextLabel @0,16 22x16 \"one\"\n");
    // The screen as the layout has it: black text in the labels' boxes on
    // the white page, the grey scroll bar at the right edge.
    PngImage png;
    ASSERT_TRUE(png.Read(temp.OsPath() + "/a.png"));
    ASSERT_EQ(png.GetWidth(), 120u);
    ASSERT_EQ(png.GetHeight(), 80u);
    int inHi = 0, inOne = 0, stray = 0;
    // Columns 114 to 119 belong to the scroll bar, so the scan stops where the 114 wide rows end.
    for (uint32_t y = 0; y < 80; ++y)
        for (uint32_t x = 0; x < 114; ++x) {
            uint32_t pixel = png.At(x, y);
            if (pixel == 0xFFFFFF) continue;
            // Black counts as text only inside a label's box; black elsewhere, or a colour that is
            // neither black nor white, is stray. Smoothed letter edges would therefore fail the
            // test too.
            if (pixel == 0x000000 && x < 16 && y < 16) ++inHi;
            else if (pixel == 0x000000 && x < 22 && y >= 16 && y < 32) ++inOne;
            else ++stray;
        }
    EXPECT_GT(inHi, 10);
    EXPECT_GT(inOne, 10);
    EXPECT_EQ(stray, 0) << "nothing but text on the page";
    // Top, middle and bottom of the bar are sampled in column 117, well inside its 6 columns.
    for (uint32_t y : {0u, 40u, 79u}) EXPECT_EQ(png.At(117, y), 0x808080u) << y;
}

// The page of 30 lines of 16 pixels in a view of 80: the wheel moves it by
// 12 pixels a step; a held key moves it by 5 at the press and at each
// repeat (after 1100 ms, then every 50 ms: three in 1225 ms); ticks load a
// page without a wait; typing without an edit box is only logged.
TEST(HostRun, WheelHoldTickAndTypeActOnThePage) {
    TempFolder temp;
    std::string lines;
    for (int i = 0; i < 30; ++i) lines += "line " + std::to_string(i) + "\n";
    temp.Write("long.html", "<html><body><pre>" + lines + "</pre></body></html>");
    temp.Write("b.html", "<html><body><pre>b</pre></body></html>");
    // Traced from the top: 3 wheel steps give 36; the press and three repeats add 20, giving 56;
    // one step back gives 44, and a hold of 1000 ms ends before the first repeat, so it takes off
    // only 5, giving 39. Nine steps back would reach -69 and stop at 0.
    temp.Write("s.txt", "wheel 3\ndump\nhold down 1225\ndump\nwheel -1\nhold up 1000\ndump\nwheel -9\ndump\n"
                        "type abc\nnavigate b.html\ntick 20\n");
    std::string output;
    ASSERT_EQ(RunHost("--save-dir '" + temp.OsPath() + "/save' --font fixed --size 120x80 --dump-layout --script '" +
                          temp.OsPath() + "/s.txt' long.html",
                      output, temp.OsPath()),
              0)
        << output;
    std::vector<std::string> scrolls;
    // The marker "\nscroll " is 8 characters long, so the value starts at at + 8 and runs to the
    // next line end. The fifth value comes from the layout dumped at the end of the run, when
    // b.html is shown.
    for (size_t at = output.find("\nscroll "); at != std::string::npos; at = output.find("\nscroll ", at + 1))
        scrolls.push_back(output.substr(at + 8, output.find('\n', at + 1) - at - 8));
    EXPECT_EQ(scrolls, (std::vector<std::string>{"0,36", "0,56", "0,39", "0,0", "0,0"})) << output;
    // The message is followed directly by the next navigation, which shows that the typing raised
    // no event in between.
    EXPECT_NE(output.find("\ntype: no edit box has the focus\nEVT_NAVIGATE_START"), std::string::npos) << output;
    EXPECT_NE(output.find("EVT_LOAD_DONE 0\nfocus none of 0\nscroll 0,0\nPageView @0,0 120x80\n"
                          "  FlowRow @0,0 114x16 kind 0\n    TextLabel @0,0 10x16 \"b\"\n"),
              std::string::npos)
        << output;
}

// The run fails when the page it was to show did not load, also when an
// error page showed in its place; a page that loaded after a failed one
// ends it well (see RunsItsCommandsBetweenTheControlsCalls).
TEST(HostRun, ExitsWithOneWhenThePageDidNotLoad) {
    TempFolder temp;
    temp.Write("a.html", "<html><title>A</title></html>");
    temp.Write("t.txt", "just text");
    std::string url = "file\\" + ToUtf8(temp.Path()) + "\\";
    // Each row holds the page to open, further options and the page the failure message must name.
    // In the second row a.html does load as the error page, yet the message still names
    // missing.html. In the last row the first page loads well and the later navigation decides the
    // status.
    const char* cases[][3] = {
        {"missing.html", "", "missing.html"},
        {"missing.html", "--do 'network-error a.html'", "missing.html"},
        {"t.txt", "", "t.txt"},
        {"a.html", "--do 'navigate missing.html' --do wait", "missing.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c[0]) + " " + c[1]);
        std::string output;
        EXPECT_EQ(RunHost("--save-dir '" + temp.OsPath() + "/save' " + c[1] + " " + c[0], output, temp.OsPath()), 1)
            << output;
        EXPECT_NE(output.find("vekhost: the page did not load: " + url + c[2] + "\n"), std::string::npos) << output;
    }
    std::string output;
    // Port 1 on the local machine normally has no server, so the connection fails without needing
    // a network.
    EXPECT_EQ(RunHost("--save-dir '" + temp.OsPath() + "/save' http://127.0.0.1:1/", output), 1) << output;
    output.clear();
    // The same folders with a page that loads must give 0, which ties the failures above to their
    // pages and not to the setup.
    EXPECT_EQ(RunHost("--save-dir '" + temp.OsPath() + "/save' a.html", output, temp.OsPath()), 0) << output;
}

// Status 2 with the usage text answers an option value that is refused; status 1 answers a script
// that cannot be read or a command with a wrong argument.
TEST(HostRun, RefusesABadCommandLine) {
    std::string output;
    EXPECT_EQ(RunHost("--size 0x0", output), 2);
    EXPECT_NE(output.find("usage: vekhost"), std::string::npos) << output;
    output.clear();
    TempFolder temp;
    // The temporary folder is new, so it holds no file called none.
    EXPECT_EQ(RunHost("--save-dir '" + temp.OsPath() + "' --script '" + temp.OsPath() + "/none'", output), 1);
    EXPECT_NE(output.find("cannot read the script"), std::string::npos) << output;
    output.clear();
    EXPECT_EQ(RunHost("--save-dir '" + temp.OsPath() + "' --do 'key left'", output), 1);
    EXPECT_NE(output.find("--do: \"key\" does not take \"left\""), std::string::npos) << output;
}

// Columns of 40 and 30 (100 wide, spacing 10), padding 2, a red border on
// every cell: green "a" 30 high at (10, 10); blue "b" at (60, 10) spanning
// both rows (30 + 10 + 20 = 60 high); yellow, 20 high, at (10, 50).
TEST(HostRun, DrawsATablesCellColoursBordersAndSpans) {
    TempFolder temp;
    // The columns ask for 40 each, but three spacings of 10 leave 70 of the 100, so the second
    // column gets 30.
    temp.Write("t.html",
               "<html><body><table width=100 colwidth=\"40,40\" border=1 bordercolor=#ff0000 cellpadding=2>"
               "<tr><td bgcolor=#00ff00 height=30>a</td><td bgcolor=#0000ff rowspan=2>b</td></tr>"
               "<tr><td bgcolor=#ffff00 height=20></td></tr></table></body></html>");
    std::string output;
    ASSERT_EQ(RunHost("--save-dir '" + temp.OsPath() + "/save' --font fixed --size 120x100 --dump-layout --png '" +
                          temp.OsPath() + "/t.png' t.html",
                      output, temp.OsPath()),
              0)
        << output;
    PngImage png;
    ASSERT_TRUE(png.Read(temp.OsPath() + "/t.png"));
    ASSERT_EQ(png.GetWidth(), 120u);
    struct Probe {
        uint32_t x, y, rgb;
        const char* what;
    };
    // The far corners are the last pixels inside a cell: 10 + 40 - 1 = 49 and 10 + 30 - 1 = 39 for
    // green, 60 + 30 - 1 = 89 and 10 + 60 - 1 = 69 for blue. One pixel too many or too few in a
    // size would show there as another colour.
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
    // The area starts 2 inside the cell's corner at (10, 10) and is 10 by 16, the size of a label
    // with one letter in this font. Each comparison adds 1 for a black pixel.
    for (uint32_t y = 12; y < 28; ++y)
        for (uint32_t x = 12; x < 22; ++x) text += png.At(x, y) == 0x000000;
    EXPECT_GT(text, 5) << "the cell's text inside its padding";
    EXPECT_NE(output.find("      TableRow @0,50 100x20 kind 0\n"), std::string::npos) << output;
}
