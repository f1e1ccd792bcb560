/*
 * Sets, saves, loads and looks up keys in INI files, comparing the saved bytes as well as the
 * values read back. A key is addressed as section and name joined by either slash, or by the name
 * alone when it stands before any section. SetKey's last argument decides whether a missing key is
 * added (1) or refused (0), and its result tells which happened.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/TempFolder.h"
#include "support/TestSupport.h"
#include "zelcore/ZelIniFile.h"

namespace {

// Leaves the text in t.ini and hands the caller an object to release.
ZelIniFile* Load(const TempFolder& dir, const std::string& text) {
    dir.Write("t.ini", text);
    ZelIniFile* ini = ZelIniFile::Create();
    EXPECT_EQ(ini->LoadFmFile(dir.Path("t.ini")), 0);
    return ini;
}

}  // namespace

TEST(ZelIniFile, SaveWritesCrLfAndReadsBack) {
    TempFolder dir;
    ZelIniFile* ini = ZelIniFile::Create();
    EXPECT_EQ(ini->SetKey(u"System\\SaveDir", u"\\home\\u\\save", 1), 0);
    EXPECT_EQ(ini->SetKey(u"Cookie/CookieItemNum", u"2", 1), 0);
    // Only the first "=" of a line separates name from value, so this one must come back whole.
    EXPECT_EQ(ini->SetKey(u"CookieItem0\\Value", u"a=b=c", 1), 0);
    EXPECT_EQ(ini->SetKey(u"CookieItem0\\Comment", u"", 1), 0);
    // The leading space is part of the value and has to survive both saving and loading.
    EXPECT_EQ(ini->SetKey(u"System\\Name", Z(" caf\xC3\xA9 \xE2\x82\xAC"), 1), 0);
    EXPECT_EQ(ini->SetKey(u"System\\SaveDir", u"\\srv", 1), 0);  // replaces, keeps its place
    EXPECT_EQ(ini->SaveToFile(dir.Path("out.ini")), 0);
    ini->Release();

    // Sections and keys come out in the order they were first set, which is why the replaced
    // SaveDir still precedes Name.
    EXPECT_EQ(dir.Read("out.ini"),
              "[System]\r\nSaveDir=\\srv\r\nName= caf\xC3\xA9 \xE2\x82\xAC\r\n"
              "[Cookie]\r\nCookieItemNum=2\r\n"
              "[CookieItem0]\r\nValue=a=b=c\r\nComment=\r\n");

    ZelIniFile* back = ZelIniFile::Create();
    ASSERT_EQ(back->LoadFmFile(dir.Path("out.ini")), 0);
    EXPECT_EQ(back->GetKey(u"System/SaveDir"), ZelString(u"\\srv"));
    EXPECT_EQ(back->GetKey(u"Cookie\\CookieItemNum"), ZelString(u"2"));
    EXPECT_EQ(back->GetKey(u"CookieItem0\\Value"), ZelString(u"a=b=c"));
    EXPECT_EQ(ToUtf8(back->GetKey(u"System\\Name")), " caf\xC3\xA9 \xE2\x82\xAC");
    back->Release();
}

TEST(ZelIniFile, ReadsLfAndCrLfAndMissingKeysAreEmpty) {
    TempFolder dir;
    const char* texts[] = {
        "top=1\n[LumoInfo]\nIPStr=10.0.0.1\n; a note\nPort=8080\n\n[Other]\nPort=1\nPort=2\n",
        "top=1\r\n[LumoInfo]\r\nIPStr=10.0.0.1\r\n; a note\r\nPort=8080\r\n\r\n[Other]\r\nPort=1\r\nPort=2",
        "\xEF\xBB\xBFtop=1\n[LumoInfo]\r\nIPStr=10.0.0.1\n; a note\r\nPort=8080\n[Other]\nPort=1\r\nPort=2\r\n",
    };
    // The three texts differ in line ends: LF, CR LF with the last line unterminated, and a mix of
    // both behind a UTF-8 byte order mark. The mark sits right before "top", so that lookup would
    // fail if it were taken as part of the name.
    for (const char* text : texts) {
        ZelIniFile* ini = Load(dir, text);
        EXPECT_EQ(ini->GetKey(u"LumoInfo\\IPStr"), ZelString(u"10.0.0.1")) << text;
        EXPECT_EQ(ini->GetKey(u"LumoInfo/Port"), ZelString(u"8080")) << text;
        EXPECT_EQ(ini->GetKey(u"top"), ZelString(u"1")) << "a key before any section";
        EXPECT_EQ(ini->GetKey(u"Other\\Port"), ZelString(u"2")) << "a repeated key keeps its last value";
        EXPECT_TRUE(ini->GetKey(u"LumoInfo\\Missing").IsEmpty());
        EXPECT_TRUE(ini->GetKey(u"NoSection\\Port").IsEmpty());
        EXPECT_TRUE(ini->GetKey(u"lumoinfo\\port").IsEmpty()) << "names are case-sensitive";
        EXPECT_TRUE(ini->GetKey(u"; a note").IsEmpty());
        ini->Release();
    }
    ZelIniFile* ini = ZelIniFile::Create();
    EXPECT_EQ(ini->LoadFmFile(dir.Path("none.ini")), -1);
    // After a failed load the object still answers lookups, with empty values.
    EXPECT_TRUE(ini->GetKey(u"System\\SaveDir").IsEmpty());
    ini->Release();
}

TEST(ZelIniFile, HasKeyTellsEmptyFromMissing) {
    TempFolder dir;
    ZelIniFile* ini = Load(dir, "top=\n[CookieItem0]\nName=\n");
    // GetKey returns an empty string in both cases, so HasKey is needed to tell them apart.
    EXPECT_TRUE(ini->HasKey(u"CookieItem0\\Name"));
    EXPECT_TRUE(ini->HasKey(u"top"));
    EXPECT_FALSE(ini->HasKey(u"CookieItem0\\Value"));
    EXPECT_FALSE(ini->HasKey(u"CookieItem1\\Name"));
    ini->Release();
}

TEST(ZelIniFile, FlagZeroChangesOnlyExistingKeys) {
    // Converting an older cookie file renames the cookies it holds and adds
    // nothing.
    TempFolder dir;
    ZelIniFile* ini = Load(dir, "[Cookie]\r\nCookieItemNum=2\r\n[CookieItem0]\r\nName=id\r\n");
    // The stored "id" becomes "Cid" because the key exists.
    EXPECT_EQ(ini->SetKey(u"CookieItem0\\Name", ZelString(u"C") + ini->GetKey(u"CookieItem0\\Name"), 0), 0);
    // Here the section is missing; in the next call the section exists but the key does not.
    // Neither may be created.
    EXPECT_EQ(ini->SetKey(u"CookieItem1\\Name", u"Cx", 0), -1);
    EXPECT_EQ(ini->SetKey(u"CookieItem0\\Value", u"v", 0), -1);
    EXPECT_EQ(ini->SaveToFile(dir.Path("t.ini")), 0);
    ini->Release();
    EXPECT_EQ(dir.Read("t.ini"), "[Cookie]\r\nCookieItemNum=2\r\n[CookieItem0]\r\nName=Cid\r\n");
}

TEST(ZelIniFile, ValuesCannotForgeLines) {
    TempFolder dir;
    ZelIniFile* ini = ZelIniFile::Create();
    // Each CR or LF in the value becomes one space when saved, so "x\r\n[" turns into "x", two
    // spaces and "[".
    EXPECT_EQ(ini->SetKey(u"CookieItem0\\Value", u"x\r\n[Cookie]\nCookieItemNum=99", 1), 0);
    EXPECT_EQ(ini->SetKey(u"Cookie\\", u"no name", 1), -1);
    EXPECT_EQ(ini->SaveToFile(dir.Path("t.ini")), 0);
    ini->Release();
    EXPECT_EQ(dir.Read("t.ini"), "[CookieItem0]\r\nValue=x  [Cookie] CookieItemNum=99\r\n");
    ini = Load(dir, dir.Read("t.ini"));
    // The text that looked like a section is now the tail of Value, so no such key exists after
    // reloading.
    EXPECT_TRUE(ini->GetKey(u"Cookie\\CookieItemNum").IsEmpty());
    ini->Release();
}
