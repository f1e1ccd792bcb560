#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "host/HostSaveFolder.h"
#include "host/HostScript.h"
#include "host/ProgramPath.h"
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

TEST(HostScript, ReadsAnswersCommandsAndSettings) {
    TempFolder temp;
    std::string path = temp.OsPath() + "/s.txt";
    WriteFile(path,
              "# dialogs\r\nanswer yes\n\n  answer\nanswer /tmp/a b.txt\n"
              "key down\npen 10,200\nnavigate b c.html\nwait\npng out.png\ndump\nback\nrefresh\nhome\nstop\n"
              "network-error file\\\\x\\sorry.html\npage-error\nvariable user Ann Lee\nvariable empty\n");
    HostScript script;
    std::string error;
    ASSERT_TRUE(script.Load(path, error)) << error;
    EXPECT_EQ(script.GetAnswers(), (std::vector<std::string>{"yes", "", "/tmp/a b.txt"}));
    std::vector<std::string> commands;
    for (const HostScript::Command& c : script.GetCommands()) commands.push_back(c.verb + "|" + c.argument);
    EXPECT_EQ(commands, (std::vector<std::string>{"key|down", "pen|10,200", "navigate|b c.html", "wait|", "png|out.png",
                                                  "dump|", "back|", "refresh|", "home|", "stop|"}));
    EXPECT_EQ(script.GetSettings().networkErrorPage, "file\\\\x\\sorry.html");
    EXPECT_EQ(script.GetSettings().pageErrorPage, "");
    EXPECT_EQ(script.GetSettings().variables,
              (std::map<std::string, std::string>{{"user", "Ann Lee"}, {"empty", ""}}));
}

TEST(HostScript, RefusesWhatItDoesNotKnow) {
    const char* cases[][2] = {
        {"press 5", "unknown command \"press\""},
        {"key left", "\"key\" does not take \"left\""},
        {"pen 10", "\"pen\" does not take \"10\""},
        {"pen -1,4", "\"pen\" does not take \"-1,4\""},
        {"pen 70000,4", "\"pen\" does not take \"70000,4\""},
        {"wait 5", "\"wait\" does not take \"5\""},
        {"navigate", "\"navigate\" does not take \"\""},
        {"variable", "variable wants a name and a value"},
    };
    for (const auto& c : cases) {
        HostScript script;
        std::string error;
        EXPECT_FALSE(script.AddLine(c[0], error)) << c[0];
        EXPECT_EQ(error, c[1]);
    }
    TempFolder temp;
    std::string path = temp.OsPath() + "/s.txt";
    WriteFile(path, "answer 1\npress 5\n");
    HostScript bad;
    std::string error;
    EXPECT_FALSE(bad.Load(path, error));
    EXPECT_EQ(error, path + ":2: unknown command \"press\"");
    EXPECT_FALSE(bad.Load(temp.OsPath() + "/none.txt", error));
}

TEST(ProgramPath, PageUrls) {
    const char* cases[][2] = {
        {"/tmp/a.html", "file\\\\tmp\\a.html"},
        {"pages/a.html", "file\\\\work\\pages\\a.html"},
        {"http://h/a", "http://h/a"},
        {"lumo://s/p", "lumo://s/p"},
        {"file\\\\x\\y.html", "file\\\\x\\y.html"},
    };
    for (const auto& c : cases) {
        std::string url;
        ASSERT_TRUE(ProgramPath::PageUrl(c[0], "/work", url)) << c[0];
        EXPECT_EQ(url, c[1]);
    }
    std::string url;
    EXPECT_FALSE(ProgramPath::PageUrl("odd\\name.html", "/work", url));
}
