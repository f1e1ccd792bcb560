#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/TempFolder.h"
#include "support/TestSupport.h"

namespace {

// Runs vekhost with arguments (in folder, when given); gives its exit
// status and what it printed.
int RunHost(const std::string& arguments, std::string& output, const std::string& folder = "") {
    std::string command = (folder.empty() ? "" : "cd '" + folder + "' && ") + std::string(VEK_HOST_PATH) + " " +
                          arguments + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(HostRun, ShowsTheBundledExampleWithoutAPage) {
    TempFolder temp;
    std::string save = temp.OsPath() + "/save";
    std::string png = temp.OsPath() + "/welcome.png";
    std::string output;
    ASSERT_EQ(RunHost("--save-dir '" + save + "' --size 176x208 --png '" + png + "'", output), 0) << output;
    std::string bin = std::filesystem::path(VEK_HOST_PATH).parent_path().string();
    std::string example;
    for (char c : bin + "/examples/welcome.html") example += c == '/' ? '\\' : c;
    EXPECT_EQ(output.rfind("save folder: " + save + "\nEVT_NAVIGATE_START \"file\\" + example + "\"\n", 0), 0u)
        << output;
    EXPECT_NE(output.find("\nEVT_LOAD_DONE 0\n"), std::string::npos) << output;
    EXPECT_EQ(TempFolder::ReadFile(png).substr(1, 3), "PNG");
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
    std::string url = "file\\" + dir + "\\";
    temp.Write("s.txt", "network-error " + url + "sorry.html\nvariable p a\nkey down\npng " + temp.OsPath() +
                            "/a.png\nnavigate missing.html\nwait\nback\nwait\nnavigate [%=p%].html\nwait\n");
    std::string output;
    ASSERT_EQ(RunHost("--save-dir '" + temp.OsPath() + "/save' --font fixed --size 120x80 --dump-layout --script '" +
                          temp.OsPath() + "/s.txt' a.html",
                      output, temp.OsPath()),
              0)
        << output;
    const std::string a = "EVT_PAGE_TEXT 80 \"<html><head><title>A</title></head><body><h1>Hi</h1><pre>one\"...\n"
                          "EVT_META null\nEVT_LOAD_DONE 0\n";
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
                      "PageView @0,0 120x80\n"
                      "  FlowRow @0,0 114x16 kind 1\n"
                      "    TextLabel @0,0 16x16 \"Hi\"\n"
                      "  FlowRow @0,16 114x16 kind 1\n"
                      "    TextLabel @0,16 22x16 \"one\"\n");
    EXPECT_EQ(TempFolder::ReadFile(temp.OsPath() + "/a.png").substr(1, 3), "PNG");
}

TEST(HostRun, RefusesABadCommandLine) {
    std::string output;
    EXPECT_EQ(RunHost("--size 0x0", output), 2);
    EXPECT_NE(output.find("usage: vekhost"), std::string::npos) << output;
    output.clear();
    TempFolder temp;
    EXPECT_EQ(RunHost("--save-dir '" + temp.OsPath() + "' --script '" + temp.OsPath() + "/none'", output), 1);
    EXPECT_NE(output.find("cannot read the script"), std::string::npos) << output;
    output.clear();
    EXPECT_EQ(RunHost("--save-dir '" + temp.OsPath() + "' --do 'key left'", output), 1);
    EXPECT_NE(output.find("--do: \"key\" does not take \"left\""), std::string::npos) << output;
}
