/*
 * Checks how the host prepares its save folder, reads script lines and turns page names into their
 * backslash form. The tests work on real files in a temporary folder and compare whole contents,
 * so line ends and spacing count. Script lines go through two stages: loading sorts them into
 * answers, commands and settings or refuses them with an exact message, and ResolvePages later
 * turns the error pages into URLs. A Unix name that itself holds a backslash has no backslash
 * form, so the save folder, the error pages and PageUrl all refuse it.
 */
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

// Binary mode keeps \n and \r\n as given, which the byte comparisons rely on. The temporary stream
// closes at the end of the statement, so the text is on disk before anything reads it.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

// The four Prepare calls share one folder on disk, and each starts from what the steps before it
// left there, so their order matters.
TEST(HostSaveFolder, PreparesWhatThePlugInExpects) {
    TempFolder temp;
    // The parent "a" is not made here, so Prepare has to create it too.
    std::string save = temp.OsPath() + "/a/save";
    std::string error;
    // The closing slash must be dropped: GetPath gives the path without it, and the names built
    // from it would otherwise hold a double separator.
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
    // The empty entry checks the save folder itself along with its subfolders.
    for (const char* sub : {"", "/Catch", "/Download", "/Install", "/Cookie", "/Vek"}) {
        struct stat st;
        ASSERT_EQ(stat((save + sub).c_str(), &st), 0) << sub;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << sub;
        // The mask drops the file type bits. Owner-only access has to be set on every folder, as a
        // plain 0777 under the common umask 022 would end up as 0755.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << sub;
    }

    // A second run keeps the user's server and fills in what is missing.
    WriteFile(save + "/Vek/VekOnline.cfg", "[LumoInfo]\r\nIPStr=10.0.0.2\r\nPort=\r\n");
    HostSaveFolder again(save);
    ASSERT_TRUE(again.Prepare(error)) << error;
    // An empty "Port=" counts as missing and gets 8600, while the address already there stays.
    EXPECT_EQ(TempFolder::ReadFile(save + "/Vek/VekOnline.cfg"), "[LumoInfo]\r\nIPStr=10.0.0.2\r\nPort=8600\r\n");
    EXPECT_EQ(TempFolder::ReadFile(save + "/vekhost.ini"), "[System]\r\nSaveDir=" + program + "\r\n");

    // Files that already say what they must are left as they are; a stale
    // save folder in the ini is put right.
    const std::string own = "[System]\nSaveDir=" + program + "\nOther=1\n";
    // The bare \n ends and the extra key would show a rewrite, because Prepare writes \r\n when it
    // does change this file.
    WriteFile(save + "/vekhost.ini", own);
    WriteFile(save + "/Vek/VekOnline.cfg", "[LumoInfo]\nIPStr=10.0.0.2\nPort=9\n");
    ASSERT_TRUE(HostSaveFolder(save).Prepare(error)) << error;
    EXPECT_EQ(TempFolder::ReadFile(save + "/vekhost.ini"), own);
    EXPECT_EQ(TempFolder::ReadFile(save + "/Vek/VekOnline.cfg"), "[LumoInfo]\nIPStr=10.0.0.2\nPort=9\n");
    WriteFile(save + "/vekhost.ini", "[System]\nSaveDir=\\elsewhere\n");
    ASSERT_TRUE(HostSaveFolder(save).Prepare(error)) << error;
    EXPECT_EQ(TempFolder::ReadFile(save + "/vekhost.ini"), "[System]\r\nSaveDir=" + program + "\r\n");
}

// A backslash is an ordinary character in a Unix name but the separator in the program's form,
// where this one folder would read as "back" holding "slash". Prepare has to fail before it
// creates anything.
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
              "wheel 3\nwheel -1000\nhold down 1225\nhold select 0\ntick 100000\ntype two  words\n"
              "network-error file\\\\x\\sorry.html\npage-error\nvariable user Ann Lee\nvariable empty\n");
    HostScript script;
    std::string error;
    ASSERT_TRUE(script.Load(path, error)) << error;
    // The indented "answer" without text is kept as an empty answer, not skipped, so later answers
    // keep their turn. The comment and the blank line add nothing.
    EXPECT_EQ(script.GetAnswers(), (std::vector<std::string>{"yes", "", "/tmp/a b.txt"}));
    std::vector<std::string> commands;
    for (const HostScript::Command& c : script.GetCommands()) commands.push_back(c.verb + "|" + c.argument);
    // The bar shows where verb and argument part: "wait|" has an empty argument, and "type" keeps
    // both inner spaces. The values -1000, 0 and 100000 are the furthest that wheel, hold and tick
    // accept here; the next test refuses 1001, -5 and 100001.
    EXPECT_EQ(commands, (std::vector<std::string>{"key|down", "pen|10,200", "navigate|b c.html", "wait|", "png|out.png",
                                                  "dump|", "back|", "refresh|", "home|", "stop|", "wheel|3",
                                                  "wheel|-1000", "hold|down 1225", "hold|select 0", "tick|100000",
                                                  "type|two  words"}));
    EXPECT_EQ(script.GetSettings().networkErrorPage, "file\\\\x\\sorry.html");
    EXPECT_EQ(script.GetSettings().pageErrorPage, "");
    // The name ends at the first space and the rest is the value, so "user Ann Lee" gives "Ann
    // Lee". A name alone gets an empty value.
    EXPECT_EQ(script.GetSettings().variables,
              (std::map<std::string, std::string>{{"user", "Ann Lee"}, {"empty", ""}}));
}

TEST(HostScript, RefusesWhatItDoesNotKnow) {
    // Each pair is a line and its exact message. The last tick value does not fit in 32 bits and
    // must be refused, not wrapped into range.
    const char* cases[][2] = {
        {"press 5", "unknown command \"press\""},
        {"key left", "\"key\" does not take \"left\""},
        {"pen 10", "\"pen\" does not take \"10\""},
        {"pen -1,4", "\"pen\" does not take \"-1,4\""},
        {"pen 70000,4", "\"pen\" does not take \"70000,4\""},
        {"wait 5", "\"wait\" does not take \"5\""},
        {"navigate", "\"navigate\" does not take \"\""},
        {"variable", "variable wants a name and a value"},
        {"wheel", "\"wheel\" does not take \"\""},
        {"wheel 0", "\"wheel\" does not take \"0\""},
        {"wheel 1001", "\"wheel\" does not take \"1001\""},
        {"wheel -", "\"wheel\" does not take \"-\""},
        {"wheel 2x", "\"wheel\" does not take \"2x\""},
        {"hold down", "\"hold\" does not take \"down\""},
        {"hold next 100", "\"hold\" does not take \"next 100\""},
        {"hold up -5", "\"hold\" does not take \"up -5\""},
        {"hold up 600001", "\"hold\" does not take \"up 600001\""},
        {"tick", "\"tick\" does not take \"\""},
        {"tick 0", "\"tick\" does not take \"0\""},
        {"tick 100001", "\"tick\" does not take \"100001\""},
        {"tick 99999999999", "\"tick\" does not take \"99999999999\""},
        {"type", "\"type\" does not take \"\""},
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
    // Load puts the path and the line number, counted from 1, before the message that AddLine
    // gives alone.
    EXPECT_EQ(error, path + ":2: unknown command \"press\"");
    EXPECT_FALSE(bad.Load(temp.OsPath() + "/none.txt", error));
}

// The error pages are named as navigate names its page.
TEST(HostScript, ErrorPagesTakeAPathAsNavigateDoes) {
    HostScript script;
    std::string error;
    ASSERT_TRUE(script.AddLine("network-error pages/sorry.html", error));
    ASSERT_TRUE(script.AddLine("page-error http://h/bad", error));
    // AddLine keeps the page as typed; only here is a relative path joined to the base folder,
    // while a URL passes unchanged.
    ASSERT_TRUE(script.ResolvePages("/work", error)) << error;
    EXPECT_EQ(script.GetSettings().networkErrorPage, "file\\\\work\\pages\\sorry.html");
    EXPECT_EQ(script.GetSettings().pageErrorPage, "http://h/bad");
    HostScript none;
    ASSERT_TRUE(none.ResolvePages("/work", error));
    EXPECT_EQ(none.GetSettings().networkErrorPage, "") << "none stays none: the built-in page";
    HostScript odd;
    ASSERT_TRUE(odd.AddLine("page-error odd\\name.html", error));
    // AddLine took this name without complaint, so the bad page shows up only when it is resolved.
    EXPECT_FALSE(odd.ResolvePages("/work", error));
    EXPECT_EQ(error, "cannot name the page odd\\name.html");
}

// --help prints the table of lines that README.md shows.
TEST(HostScript, TheReadmeShowsEveryLineAsHelpDoes) {
    std::string readme = TempFolder::ReadFile(std::string(VEK_SOURCE_DIR) + "/README.md");
    std::string help = HostScript::Help();
    for (const HostScript::LineKind& kind : HostScript::Lines()) {
        std::string row = "| ";
        // The row starts as two characters, so a longer one already holds a form and needs a comma
        // first. Two forms give "| `a`, `b`".
        for (const std::string& form : HostScript::Forms(kind)) row += (row.size() > 2 ? ", `" : "`") + form + "`";
        row += std::string(" | ") + kind.meaning + " |\n";
        // The newline in front ties the match to the start of a line, so the README must hold the
        // whole row exactly.
        EXPECT_NE(readme.find("\n" + row), std::string::npos) << row;
        EXPECT_NE(help.find(kind.meaning), std::string::npos) << kind.meaning;
    }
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
    // Backslashes alone are not the reason for refusal, as the file URL above passes unchanged;
    // this is a relative path that would need converting.
    EXPECT_FALSE(ProgramPath::PageUrl("odd\\name.html", "/work", url));
}
