// Cookie files: what a jar writes and reads back, damaged files, the rules
// that keep stored cookies from being lost, and older files converted.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "CookieFixture.h"
#include "browser/CookieManager.h"
#include "net/HttpDate.h"
#include "support/TempFolder.h"
#include "support/TestSupport.h"
#include "zelcore/ZelOSUtil.h"
#include "zelcore/ZelStrings.h"

namespace {

// The dashed date comes back from the file exactly as written here, so expected file text can be
// built from this constant. kPast is the form with blanks, and its year puts it behind any clock
// the tests run on.
const char* const kFuture = "Wed, 09-Nov-2099 23:12:40 GMT";
const char* const kPast = "Sun, 06 Nov 1994 08:49:37 GMT";

// The value's line must end in CR LF: a Set-Cookie line without one makes SetCookies return -1 and
// is not taken.
std::string Block(const std::string& value) { return "HTTP/1.1 200 OK\r\nSet-Cookie: " + value + "\r\n"; }

// One cookie section as a jar writes it.
std::string Item(int32_t i, const std::string& name, const std::string& value, const std::string& expires,
                 const std::string& path = "", const std::string& secure = "") {
    // Tests compare whole files with this text, so the order of the keys counts, and so do the
    // keys left empty. A cookie with a Comment, Domain or Version cannot be described by it.
    return "[CookieItem" + std::to_string(i) + "]\r\nName=" + name + "\r\nValue=" + value +
           "\r\nComment=\r\nCommentURL=\r\nDomain=\r\nPath=" + path + "\r\nSecure=" + secure +
           "\r\nVersion=\r\nExpires=" + expires + "\r\n";
}

// The RFC 1123 text of the time offset seconds from now.
std::string DateFromNow(int64_t offset) {
    // This reads the calendar, which CookieClock does not move. Expires dates are judged by the
    // calendar and Max-Age by the timer.
    time_t at = time(nullptr) + time_t(offset);
    tm t{};
    gmtime_r(&at, &t);
    ZelString text;
    // tm counts years from 1900 and months from 0, whereas ZELDATETIME takes the full year and
    // months from 1.
    FormatHttpDate(ZELDATETIME{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_wday, t.tm_hour, t.tm_min, t.tm_sec}, text);
    return ToUtf8(text);
}

// A jar writes this section after its items, but reads it in either place: several tests put it
// first.
std::string Count(int32_t n) { return "[Cookie]\r\nCookieItemNum=" + std::to_string(n) + "\r\n"; }

// A store local to a test body is destroyed before these members, so the save it makes on closing
// still finds the folder, the owner and the test clock.
class CookieFiles : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directory(dir.OsPath("Cookie")); }

    ZelString Folder() const { return dir.Path("Cookie") + u"\\"; }
    std::string File(const std::string& name) const { return dir.Read("Cookie/" + name); }
    void WriteFile(const std::string& name, const std::string& text) const { dir.Write("Cookie/" + name, text); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(dir.OsPath("Cookie/" + name)); }

    // A store as the plug-in sets it up.
    void Open(CookieManager& store) {
        // The owner goes in before the folder, because a store that gets its folder without an
        // owner leaves the files alone.
        store.SetOwner(&owner);
        store.SetFolder(Folder());
    }

    CookieClock clock;
    TempFolder dir;
    CookieOwner owner;
};

}  // namespace

TEST_F(CookieFiles, KeepsOnlyCookiesWithADateAndReadsThemBack) {
    {
        // The inner block matters: the file is written when the store is destroyed at its closing
        // brace.
        CookieManager store;
        Open(store);
        store.SetCookies(u"http://h:81/", Z(Block("session=1")));
        // Discard outweighs the date, so this one is not saved although its Expires lies in 2099.
        store.SetCookies(u"http://h:81/", Z(Block(std::string("gone=2; Discard; Expires=") + kFuture)));
        store.SetCookies(u"http://h:81/", Z(Block(std::string("SID=x; Path=/; Max-Age=100; Expires=") + kFuture)));
        store.SetCookies(u"http://h:81/", Z(Block(std::string("old=3; Expires=") + kPast)));
        store.SetCookies(u"http://h:81/", Z(Block(std::string("tok=4; Secure; Expires=") + kFuture)));
        EXPECT_FALSE(Exists("h_81.ckex")) << "nothing is written while the store runs";
    }
    std::string text = File("h_81.ckex");
    // SID's Max-Age ends before its Expires: the file keeps the earlier date.
    size_t at = text.find("Expires=", text.find("Name=SID"));
    ASSERT_NE(at, std::string::npos);
    // Skips the 8 characters of "Expires=" and takes the rest up to the line's CR LF.
    std::string sidExpires = text.substr(at + 8, text.find("\r\n", at) - at - 8);
    // Of the five cookies set, two remain and are numbered from 0 without gaps. A bare Secure is
    // written as 1.
    EXPECT_EQ(text, Item(0, "SID", "x", sidExpires, "/") + Item(1, "tok", "4", kFuture, "", "1") + Count(2));
    ZELDATETIME date;
    ASSERT_EQ(ParseHttpDate(Z(sidExpires), &date), 0);
    ZELDATETIME now;
    ZelOSUtil::SystemDateTime(&now);
    // SID has 100 seconds to live, so a year of 2099 here would mean its Expires was saved in
    // place of the earlier end.
    EXPECT_EQ(date.year, now.year) << sidExpires;

    struct stat st;
    ASSERT_EQ(stat(dir.OsPath("Cookie/h_81.ckex").c_str(), &st), 0);
    // The mask drops the file type bits. 0600 lets only the file's user read and write it.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(Exists("~h_81.ckex")) << "the temporary file took the file's place";

    // The timer jumps by 864,000,000 ms, but the calendar stays, so SID's saved date is still
    // ahead. SID can be read only if its old 100 second Max-Age is no longer counted.
    CookieClock::now += 10 * 86400 * 1000ull;  // later than SID's max-age, counted before the save
    CookieManager again;
    Open(again);
    ZelString value;
    ASSERT_EQ(again.GetCookie(u"http://h:81/", u"SID", value), 0);
    EXPECT_EQ(value, ZelString(u"x"));
    // The lookup above has already opened the jar from its file, so index 0 exists.
    const CookieJar& jar = again.GetJar(0);
    EXPECT_EQ(JarText(jar), "SID=x tok=4");
    EXPECT_EQ(jar.GetCookieList()[0].maxAge, Cookie::kDefaultMaxAge) << "the max-age is not kept";
    EXPECT_EQ(jar.GetCookieList()[0].created, CookieClock::now) << "made when read";
    EXPECT_EQ(again.GetCookie(u"http://h:81/", u"tok", value), -1) << "still secure only";
    EXPECT_EQ(again.GetCookie(u"https://h:81/", u"tok", value), 0);
}

TEST_F(CookieFiles, MaxAgeOnlyIsSavedWithTheDateItImplies) {
    {
        CookieManager store;
        Open(store);
        store.SetCookies(u"http://h/", Z(Block("m=1; Max-Age=3600")));
        // 4,000,000,000 seconds are about 126 years, which end after 2099, so here the Expires is
        // the earlier limit. The number also exceeds a signed 32-bit integer.
        store.SetCookies(u"http://h/", Z(Block(std::string("e=2; Max-Age=4000000000; Expires=") + kFuture)));
        // Of 3600 seconds 600 are used up, so the date saved must lie 3000 seconds ahead and not a
        // full hour.
        CookieClock::now += 600 * 1000;  // ten minutes of its hour gone
        store.Save();
    }
    CookieManager again;
    Open(again);
    ASSERT_EQ(again.FindJar(u"http://h/"), 0);
    const auto& cookies = again.GetJar(0).GetCookieList();
    ASSERT_EQ(cookies.size(), 2u);
    EXPECT_EQ(ToUtf8(cookies[1].expires), kFuture) << "an Expires before the max-age ends stays as received";
    // The fifty minutes left of its hour, give or take the seconds the test takes.
    std::string saved = ToUtf8(cookies[0].expires);
    bool near = false;
    // Time passes between the save and this loop. If two seconds went by, the saved date matches
    // at left = 2998; up to ten seconds are allowed for.
    for (int64_t left = 2990; left <= 3000; ++left) near = near || saved == DateFromNow(left);
    EXPECT_TRUE(near) << saved << " for " << DateFromNow(3000);
    EXPECT_TRUE(cookies[0].IsValid());
}

TEST_F(CookieFiles, DamagedFilesReadWhatIsThere) {
    struct DamageCase {
        const char* text;
        const char* jar;
    };
    // The count is only an upper limit: with 2000000000 announced and one section present, reading
    // ends after that one. It also ends at a gap, so with items 0 and 2 present, c is not reached.
    // A missing, non-numeric or negative count reads nothing, and an empty name or one with a
    // semicolon gives no cookie.
    const DamageCase cases[] = {
        {"[Cookie]\r\nCookieItemNum=2\r\n[CookieItem0]\r\nName=a\r\nValue=1\r\n", "a=1"},
        {"[Cookie]\r\nCookieItemNum=2000000000\r\n[CookieItem0]\r\nName=a\r\nValue=1\r\n", "a=1"},
        {"[Cookie]\r\nCookieItemNum=3\r\n[CookieItem0]\r\nName=a\r\n[CookieItem2]\r\nName=c\r\n", "a="},
        {"[CookieItem0]\r\nName=a\r\nValue=1\r\n", ""},  // no count
        {"[Cookie]\r\nCookieItemNum=x\r\n[CookieItem0]\r\nName=a\r\n", ""},
        {"[Cookie]\r\nCookieItemNum=-5\r\n[CookieItem0]\r\nName=a\r\n", ""},
        {"[Cookie]\r\nCookieItemNum=2\r\n[CookieItem0]\r\nName=\r\n[CookieItem1]\r\nName=b;c\r\nValue=1\r\n", ""},
        {"\x01\x02garbage\xff\r\n=\r\n[", ""},
    };
    for (const DamageCase& c : cases) {
        // Written anew for each case, since the store before may have saved over the file when it
        // closed.
        WriteFile("h.ckex", c.text);
        CookieManager store;
        Open(store);
        // Even a garbage file gives a jar at index 0; it is just empty.
        ASSERT_EQ(store.FindJar(u"http://h/"), 0);
        EXPECT_EQ(JarText(store.GetJar(0)), c.jar) << c.text;
    }
}

TEST_F(CookieFiles, AnExpiredCookieIsReadButNeverSentAndThenDropped) {
    WriteFile("h.ckex", Count(2) + Item(0, "old", "1", kPast) + Item(1, "new", "2", kFuture));
    {
        CookieManager store;
        Open(store);
        ZelStrings lines;
        store.AddCookieHeader(u"http://h/", lines);
        ASSERT_EQ(lines.GetCount(), 1);
        EXPECT_EQ(ToUtf8(*lines.GetAt(0)), "Cookie: new=2");
        EXPECT_EQ(JarText(store.GetJar(0)), "old=1 new=2");
    }
    // Saving is what drops the expired cookie, and the one left moves from number 1 to number 0.
    EXPECT_EQ(File("h.ckex"), Item(0, "new", "2", kFuture) + Count(1));

    // Once nothing is left the file says so; a host without a file gets none.
    WriteFile("h.ckex", Count(1) + Item(0, "old", "1", kPast));
    {
        CookieManager store;
        Open(store);
        // Looking the jar up is enough to load it, and closing the store then rewrites the file
        // with a count of 0 instead of deleting it.
        store.FindJar(u"http://h/");
        store.SetCookies(u"http://other/", Z(Block("session=1")));
    }
    EXPECT_EQ(File("h.ckex"), Count(0));
    EXPECT_FALSE(Exists("other.ckex")) << "nothing to keep, no file";
}

TEST_F(CookieFiles, StoredCookiesAreNeverLost) {
    WriteFile("h.ckex", Count(1) + Item(0, "stored", "1", kFuture));
    std::string future = std::string("; Expires=") + kFuture;

    // A jar made before the folder is known reads its file once it is.
    {
        CookieManager store;
        store.SetOwner(&owner);
        store.SetCookies(u"http://h/", Z(Block("early=2" + future)));
        store.SetCookies(u"http://h/", Z(Block("stored=3" + future)));
        store.SetFolder(Folder());
        // The file's cookie keeps the first place but takes the newer value 3, and early follows
        // as an addition.
        EXPECT_EQ(JarText(store.GetJar(0)), "stored=3 early=2") << "the file first, what came since over it";
    }
    EXPECT_EQ(File("h.ckex"), Item(0, "stored", "3", kFuture) + Item(1, "early", "2", kFuture) + Count(2));

    // Without an owner or a folder nothing is read or written.
    std::string before = File("h.ckex");
    {
        CookieManager store;
        store.SetFolder(Folder());
        store.SetCookies(u"http://h/", Z(Block("late=4" + future)));
        // If the file had been read, stored and early would be here as well.
        EXPECT_EQ(JarText(store.GetJar(0)), "late=4");
    }
    {
        CookieManager store;
        store.SetOwner(&owner);
        // The other half of the rule: an owner but an empty folder. One host has a file that must
        // stay as it is, the other has none and must not get one.
        store.SetFolder(ZelString());
        store.SetCookies(u"http://h/", Z(Block("late=4" + future)));
        store.SetCookies(u"http://new/", Z(Block("late=4" + future)));
    }
    EXPECT_EQ(File("h.ckex"), before);
    EXPECT_FALSE(Exists("new.ckex"));

    // A file that cannot be read is left alone.
    std::filesystem::create_directory(dir.OsPath("Cookie/locked.ckex"));
    {
        CookieManager store;
        Open(store);
        store.SetCookies(u"http://locked/", Z(Block("x=1" + future)));
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.OsPath("Cookie/locked.ckex")));
    // No temporary file may be left behind either when the save is given up.
    EXPECT_FALSE(Exists("~locked.ckex"));
}

TEST_F(CookieFiles, TheCookieFolderIsMadePrivate) {
    // SetUp has made this folder, so it is removed again to let the store create it with its own
    // mode.
    std::filesystem::remove(dir.OsPath("Cookie"));
    {
        CookieManager store;
        Open(store);
        store.SetCookies(u"http://h/", Z(Block(std::string("a=1; Expires=") + kFuture)));
    }
    struct stat st;
    ASSERT_EQ(stat(dir.OsPath("Cookie").c_str(), &st), 0);
    // 0700 gives entry, listing and writing to the folder's user alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(File("h.ckex"), Item(0, "a", "1", kFuture) + Count(1));
}

TEST_F(CookieFiles, ConvertsOlderFiles) {
    // The older layout has the same sections, but its names lack the leading C that conversion
    // adds.
    const std::string old = Count(1) + "[CookieItem0]\r\nName=id\r\nValue=7\r\n";
    WriteFile("site", old);
    WriteFile("shop.txt", Count(2) + "[CookieItem0]\r\nName=a\r\n");  // a damaged count
    WriteFile("upper.CKEX", old);                                      // the extension compares exactly
    WriteFile("VEKCATCH.DAT", old);
    WriteFile("kept.ckex", old);
    WriteFile("notes", "not a cookie file\r\n");
    // The target name is already in use here, so the older file must stay unconverted.
    WriteFile("taken", old);
    WriteFile("taken.ckex", Count(0));
    std::filesystem::create_directory(dir.OsPath("Cookie/folder"));
    WriteFile("folder.ckex.old", "");  // empty: no count, no cookie file

    CookieManager store;
    store.SetFolder(Folder());
    EXPECT_TRUE(Exists("site")) << "nothing happens without an owner";
    // Calling SetFolder again with the owner present is enough; conversion is done when Open
    // returns, before any jar is asked for.
    Open(store);

    // Only the name changes, from id to Cid, while count and value stay as they were.
    const std::string converted = Count(1) + "[CookieItem0]\r\nName=Cid\r\nValue=7\r\n";
    EXPECT_EQ(File("site.ckex"), converted);
    EXPECT_FALSE(Exists("site"));
    // The count of 2 is carried over although just one item exists, so conversion does not correct
    // it.
    EXPECT_EQ(File("shop.ckex"), Count(2) + "[CookieItem0]\r\nName=Ca\r\n");
    EXPECT_FALSE(Exists("shop.txt"));
    EXPECT_EQ(File("upper.ckex"), converted);
    EXPECT_FALSE(Exists("upper.CKEX"));
    // This file holds valid cookie text and is still left alone, so its name alone exempts it.
    EXPECT_EQ(File("VEKCATCH.DAT"), old);
    // A file that already has the extension is not converted, or its names would gain a C on every
    // start.
    EXPECT_EQ(File("kept.ckex"), old);
    EXPECT_EQ(File("notes"), "not a cookie file\r\n");
    EXPECT_FALSE(Exists("notes.ckex"));
    EXPECT_EQ(File("taken"), old) << "an existing cookie file is never replaced";
    EXPECT_EQ(File("taken.ckex"), Count(0));
    EXPECT_TRUE(std::filesystem::is_directory(dir.OsPath("Cookie/folder")));
    EXPECT_TRUE(Exists("folder.ckex.old"));
    EXPECT_FALSE(Exists("~site.ckex"));

    ZelString value;
    // The converted file serves as the jar of the host it is named after, and the cookie is found
    // under its new name.
    EXPECT_EQ(store.GetCookie(u"http://site/", u"Cid", value), 0);
    EXPECT_EQ(value, ZelString(u"7"));
}
