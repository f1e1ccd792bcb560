#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/HostIniFile.h"
#include "host/HostSaveFolder.h"
#include "host/HostScript.h"
#include "support/TempFolder.h"

namespace {

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

TEST(HostIniFile, ChangesOnlyWhatIsSet) {
    TempFolder temp;
    std::string path = temp.GetPath() + "/a.ini";
    WriteFile(path, "; a comment\n[System]\nOther = kept\n\n[LumoInfo]\r\nPort=1\r\n");
    HostIniFile ini;
    ASSERT_TRUE(ini.Load(path));
    std::string value;
    EXPECT_TRUE(ini.Get("System", "Other", value));
    EXPECT_EQ(value, " kept");
    EXPECT_FALSE(ini.Get("System", "Port", value));
    EXPECT_FALSE(ini.Get("system", "Other", value));  // names are exact
    ini.Set("System", "SaveDir", "\\x");
    ini.Set("LumoInfo", "Port", "2");
    ini.Set("New", "Key", "v");
    ASSERT_TRUE(ini.Save(path));
    EXPECT_EQ(TempFolder::ReadFile(path),
              "; a comment\r\n[System]\r\nOther = kept\r\nSaveDir=\\x\r\n\r\n[LumoInfo]\r\nPort=2\r\n\r\n[New]\r\nKey=v\r\n");
    HostIniFile missing;
    EXPECT_TRUE(missing.Load(temp.GetPath() + "/none.ini"));
    EXPECT_FALSE(missing.Get("System", "SaveDir", value));
}

TEST(HostSaveFolder, PreparesWhatThePlugInExpects) {
    TempFolder temp;
    std::string save = temp.GetPath() + "/a/save";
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
    HostSaveFolder folder(temp.GetPath() + "/back\\slash");
    std::string error;
    EXPECT_FALSE(folder.Prepare(error));
    EXPECT_FALSE(std::filesystem::exists(temp.GetPath() + "/back\\slash"));
}

TEST(HostScript, ReadsAnswersAndRefusesUnknownCommands) {
    TempFolder temp;
    std::string path = temp.GetPath() + "/s.txt";
    WriteFile(path, "# dialogs\r\nanswer yes\n\n  answer\nanswer /tmp/a b.txt\n");
    HostScript script;
    std::string error;
    ASSERT_TRUE(script.Load(path, error)) << error;
    EXPECT_EQ(script.GetAnswers(), (std::vector<std::string>{"yes", "", "/tmp/a b.txt"}));
    WriteFile(path, "answer 1\npress 5\n");
    HostScript bad;
    EXPECT_FALSE(bad.Load(path, error));
    EXPECT_EQ(error, path + ":2: unknown command \"press\"");
    EXPECT_FALSE(bad.Load(temp.GetPath() + "/none.txt", error));
}
