#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/TempFolder.h"

namespace {

// Runs vekhost with arguments; gives its exit status and what it printed.
int RunHost(const std::string& arguments, std::string& output) {
    std::string command = std::string(VEK_HOST_PATH) + " " + arguments + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(HostRun, ReportsWhatThePlugInAnswers) {
    TempFolder temp;
    std::string save = temp.OsPath() + "/save";
    std::string output;
    ASSERT_EQ(RunHost("--save-dir '" + save + "' --size 176x208 --answer yes", output), 0) << output;
    EXPECT_EQ(output,
              "save folder: " + save +
                  "\n"
                  "description: Vek Lumo Plugin.\n"
                  "number: 90\n"
                  "query (1,256) SVC_NET_MANAGER: null\n"
                  "query (2,256) SVC_IMAGE_LIBRARY: null\n"
                  "query (3,256) SVC_RLE_IMAGE: null\n"
                  "query (4,256) SVC_RAW_IMAGE: null\n"
                  "query (5,256) SVC_ANIMATED_IMAGE: null\n"
                  "query (6,256) SVC_IMAGE_CODEC: null\n"
                  "query (7,256) SVC_URL_IMAGE: null\n"
                  "query (1,257) SVC_BROWSER_CONTROL: null\n"
                  "query (2,257) SVC_TAG_REGISTRY: shared object\n"
                  "query (3,257) SVC_COOKIE_STORE: null\n");
    EXPECT_TRUE(std::filesystem::is_regular_file(save + "/vekhost.ini"));
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(VEK_HOST_PATH).parent_path() / "images"));
}

TEST(HostRun, RefusesABadCommandLine) {
    std::string output;
    EXPECT_EQ(RunHost("--size 0x0", output), 2);
    EXPECT_NE(output.find("usage: vekhost"), std::string::npos) << output;
    output.clear();
    TempFolder temp;
    EXPECT_EQ(RunHost("--save-dir '" + temp.OsPath() + "' --script '" + temp.OsPath() + "/none'", output), 1);
    EXPECT_NE(output.find("cannot read the script"), std::string::npos) << output;
}
