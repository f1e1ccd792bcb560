#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/HostSaveFolder.h"
#include "host/HostScript.h"
#include "support/TempFolder.h"

namespace {

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

TEST(HostSaveFolder, PreparesWhatThePlugInExpects) {
    TempFolder temp;
    std::string save = temp.OsPath() + "/a/save";
    std::string error;
    HostSaveFolder folder(save + "/");
    ASSERT_TRUE(folder.Prepare(error)) << error;
    EXPECT_EQ(folder.GetPath(), save);
    std::string program = save;
    for (char& c : program)
        if (c == '/') c = '\\';
    EXPECT_EQ(folder.GetProgramPath(), program);
    EXPECT_EQ(folder.GetIniProgramPath(), program + "\\vekhost.ini");
    EXPECT_EQ(TempFolder::ReadFile(save + "/vekhost.ini"), "[System]\r\nSaveDir=" + program + "\r\n");
    EXPECT_EQ(TempFolder::ReadFile(save + "/Vek/VekOnline.cfg"), "[LumoInfo]\r\nIPStr=127.0.0.1\r\nPort=8600\r\n");
    for (const char* sub : {"", "/Catch", "/Download", "/Install", "/Cookie", "/Vek"}) {
        struct stat st;
        ASSERT_EQ(stat((save + sub).c_str(), &st), 0) << sub;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << sub;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << sub;
    }

    // A second run keeps the user's server and fills in what is missing.
    WriteFile(save + "/Vek/VekOnline.cfg", "[LumoInfo]\r\nIPStr=10.0.0.2\r\nPort=\r\n");
    HostSaveFolder again(save);
    ASSERT_TRUE(again.Prepare(error)) << error;
    EXPECT_EQ(TempFolder::ReadFile(save + "/Vek/VekOnline.cfg"), "[LumoInfo]\r\nIPStr=10.0.0.2\r\nPort=8600\r\n");
    EXPECT_EQ(TempFolder::ReadFile(save + "/vekhost.ini"), "[System]\r\nSaveDir=" + program + "\r\n");
}

TEST(HostSaveFolder, RefusesAPathTheProgramCannotName) {
    TempFolder temp;
    HostSaveFolder folder(temp.OsPath() + "/back\\slash");
    std::string error;
    EXPECT_FALSE(folder.Prepare(error));
    EXPECT_FALSE(std::filesystem::exists(temp.OsPath() + "/back\\slash"));
}

TEST(HostScript, ReadsAnswersAndRefusesUnknownCommands) {
    TempFolder temp;
    std::string path = temp.OsPath() + "/s.txt";
    WriteFile(path, "# dialogs\r\nanswer yes\n\n  answer\nanswer /tmp/a b.txt\n");
    HostScript script;
    std::string error;
    ASSERT_TRUE(script.Load(path, error)) << error;
    EXPECT_EQ(script.GetAnswers(), (std::vector<std::string>{"yes", "", "/tmp/a b.txt"}));
    WriteFile(path, "answer 1\npress 5\n");
    HostScript bad;
    EXPECT_FALSE(bad.Load(path, error));
    EXPECT_EQ(error, path + ":2: unknown command \"press\"");
    EXPECT_FALSE(bad.Load(temp.OsPath() + "/none.txt", error));
}
