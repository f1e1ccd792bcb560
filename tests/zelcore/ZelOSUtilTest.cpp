/*
 * Checks timers, random steps, dates and file operations, using a settable clock for the timers
 * and a temporary folder for the files. Timer tests install the fake clock for one scope and move
 * g_now by hand, so wraps can be reached without waiting. File tests compare the results of calls
 * with what the system reports, and also check that a refused call has left the files unchanged.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <utility>

#include "support/TempFolder.h"
#include "support/TestSupport.h"
#include "zelcore/ZelOSUtil.h"

namespace {

// Keeps its value from one test to the next, so a test sets it before reading a timer.
uint64_t g_now = 0;
uint64_t FakeClock() { return g_now; }

// Puts the real clock back on leaving the scope, even when a failed ASSERT returns from the test
// early.
class FakeClockScope {
public:
    FakeClockScope() { ZelOSUtil::SetClock(&FakeClock); }
    ~FakeClockScope() { ZelOSUtil::SetClock(nullptr); }
};

}  // namespace

TEST(ZelOSUtil, TimerWrapsAt32Bits) {
    {
        FakeClockScope fake;
        g_now = 0xFFFFFFF6ull;  // 10 ms before the wrap
        uint32_t before = ZelOSUtil::GetTimer();
        EXPECT_EQ(before, 0xFFFFFFF6u);
        g_now += 15;
        // 0xFFFFFFF6 + 15 is 0x100000005, of which the timer keeps the low 32 bits, 5.
        uint32_t after = ZelOSUtil::GetTimer();
        EXPECT_EQ(after, 5u);
        // Unsigned subtraction wraps as the timer does, so the signed difference is right as long
        // as the two times are less than 2^31 ms apart. Comparing the values directly would put 5
        // before 0xFFFFFFF6.
        EXPECT_EQ(int32_t(after - before), 15) << "differences survive the wrap";
        EXPECT_EQ(int32_t(before - after), -15);
    }
    // The fake one would stand still at 5.
    uint32_t a = ZelOSUtil::GetTimer();
    // The block above has ended, so this wait is measured by the real clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    uint32_t b = ZelOSUtil::GetTimer();
    EXPECT_GE(int32_t(b - a), 20) << "the restored clock runs with real time";
}

TEST(ZelOSUtil, RandomStepsItsState) {
    int32_t s = 0;
    int32_t r1 = ZelOSUtil::Random(&s);
    EXPECT_EQ(s, 1013904223) << "a zero state moves on";
    // The result is the new state shifted right by one, not the old one.
    EXPECT_EQ(r1, 1013904223 >> 1);
    int32_t first = s;
    ZelOSUtil::Random(&s);
    EXPECT_NE(s, first);
    int32_t again = first;
    // The whole sequence follows from the caller's integer, with nothing else carried between
    // calls.
    ZelOSUtil::Random(&again);
    EXPECT_EQ(again, s) << "the same state gives the same step";
    // States whose next state has its top bit set: the result is that
    // state's upper 31 bits, never negative, and the state is kept whole.
    int32_t high = 682;
    // The new state 0x8018D201 is 2149110273 unsigned, and half of that is 1074555136. Shifting it
    // as a signed number would give a negative result.
    EXPECT_EQ(ZelOSUtil::Random(&high), 1074555136);
    EXPECT_EQ(uint32_t(high), 0x8018D201u);
    int32_t negative = -610;
    EXPECT_EQ(ZelOSUtil::Random(&negative), 2146755634);
    EXPECT_EQ(uint32_t(negative), 0xFFE9C865u);
}

TEST(ZelOSUtil, DatesAreUtc) {
    ZELDATETIME now;
    time_t before = time(nullptr);
    ZelOSUtil::SystemDateTime(&now);
    tm t;
    gmtime_r(&before, &t);
    // tm counts years from 1900 and months from 0, while ZELDATETIME holds the plain year and
    // months from 1. Weekdays agree, with Sunday as 0.
    EXPECT_EQ(now.year, t.tm_year + 1900);
    EXPECT_EQ(now.month, t.tm_mon + 1);
    EXPECT_EQ(now.weekday, t.tm_wday);

    TempFolder dir;
    dir.Write("f", "x");
    // The weekday is left at 0, a Sunday, although the date is a Saturday: setting a time does not
    // depend on it.
    const ZELDATETIME date = {2009, 3, 7, 0, 14, 5, 9};
    ASSERT_EQ(ZelOSUtil::SetPathDateTime(dir.Path("f"), &date), 0);
    struct stat st;
    ASSERT_EQ(stat(dir.OsPath("f").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1236434709) << "2009-03-07 14:05:09 UTC";
    ZELDATETIME back = {};
    ASSERT_EQ(ZelOSUtil::GetPathDateTime(dir.Path("f"), &back), 0);
    // Reading works out the weekday from the date, hence 6 and not the 0 passed in.
    const ZELDATETIME expected = {2009, 3, 7, 6, 14, 5, 9};  // a Saturday
    EXPECT_EQ(std::memcmp(&back, &expected, sizeof back), 0);

    ZELDATETIME bad = date;
    // Month 13 must be refused, not carried over into January of the next year.
    bad.month = 13;
    EXPECT_EQ(ZelOSUtil::SetPathDateTime(dir.Path("f"), &bad), -1);
    EXPECT_EQ(ZelOSUtil::GetPathDateTime(dir.Path("missing"), &back), -1);
    EXPECT_EQ(ZelOSUtil::SetPathDateTime(dir.Path("missing"), &date), -1);
}

TEST(ZelOSUtil, DeleteFileAndCreateFolder) {
    TempFolder dir;
    dir.Write("f", "x");
    EXPECT_EQ(ZelOSUtil::DeleteFile(dir.Path("f")), 0);
    EXPECT_EQ(ZelOSUtil::DeleteFile(dir.Path("f")), -1);
    EXPECT_EQ(ZelOSUtil::DeleteFile(dir.Path()), -1) << "a folder is not deleted";

    // Neither save nor Cookie exists yet, so one call has to make both levels, and the trailing
    // separator must do no harm.
    ZelString deep = dir.Path("save") * u"Cookie\\";
    EXPECT_EQ(ZelOSUtil::CreateFolder(deep), 0);
    EXPECT_EQ(ZelOSUtil::CreateFolder(deep), 0) << "an existing folder is fine";
    struct stat st;
    ASSERT_EQ(stat(dir.OsPath("save/Cookie").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    dir.Write("file", "x");
    // The name is taken by a file, which does not count as an existing folder.
    EXPECT_EQ(ZelOSUtil::CreateFolder(dir.Path("file")), -1);
    EXPECT_EQ(ZelOSUtil::CreateFolder(dir.Path("file") * u"below"), -1);
}

TEST(ZelOSUtil, Timer64DoesNotWrap) {
    FakeClockScope fake;
    g_now = 0x1FFFFFFF6ull;
    // The same clock value gives all 33 bits here and only the low 32 from GetTimer.
    EXPECT_EQ(ZelOSUtil::GetTimer64(), 0x1FFFFFFF6ull);
    EXPECT_EQ(ZelOSUtil::GetTimer(), 0xFFFFFFF6u);
}

TEST(ZelOSUtil, PathTypesDoNotFollowLinks) {
    TempFolder dir;
    dir.Write("file", "x");
    ASSERT_EQ(mkdir(dir.OsPath("folder").c_str(), 0700), 0);
    ASSERT_EQ(symlink(dir.OsPath("folder").c_str(), dir.OsPath("link").c_str()), 0);
    // The target does not exist, so a check that followed the link would report it missing.
    ASSERT_EQ(symlink(dir.OsPath("nothing").c_str(), dir.OsPath("dangling").c_str()), 0);
    ASSERT_EQ(mkfifo(dir.OsPath("pipe").c_str(), 0600), 0);
    const std::pair<const char*, ZelOSUtil::PathType> cases[] = {
        {"file", ZelOSUtil::kFile},     {"folder", ZelOSUtil::kFolder}, {"link", ZelOSUtil::kLink},
        {"dangling", ZelOSUtil::kLink}, {"pipe", ZelOSUtil::kOther},    {"nothing", ZelOSUtil::kMissing},
    };
    for (const auto& [name, type] : cases) EXPECT_EQ(ZelOSUtil::GetPathType(dir.Path(name)), type) << name;
}

TEST(ZelOSUtil, RenameAndSizeOfFiles) {
    TempFolder dir;
    dir.Write("new", "fresh");
    dir.Write("old", "stale bytes");
    EXPECT_EQ(ZelOSUtil::RenameFile(dir.Path("new"), dir.Path("old")), 0) << "replaces the file there";
    EXPECT_EQ(dir.Read("old"), "fresh");
    EXPECT_EQ(ZelOSUtil::GetFileSize(dir.Path("old")), 5);
    EXPECT_EQ(ZelOSUtil::GetFileSize(dir.Path("new")), -1) << "gone from its old name";
    // The source has already moved away, so there is nothing to rename.
    EXPECT_EQ(ZelOSUtil::RenameFile(dir.Path("new"), dir.Path("x")), -1);

    ASSERT_EQ(mkdir(dir.OsPath("sub").c_str(), 0700), 0);
    EXPECT_EQ(ZelOSUtil::RenameFile(dir.Path("sub"), dir.Path("moved")), -1) << "a folder is not a file";
    EXPECT_EQ(ZelOSUtil::GetFileSize(dir.Path("sub")), -1);
    // A parent component is refused on either side: here in the target, in the next call in the
    // source, which would otherwise lead to an existing file.
    EXPECT_EQ(ZelOSUtil::RenameFile(dir.Path("old"), dir.Path("sub") + u"\\..\\out"), -1);
    EXPECT_EQ(ZelOSUtil::RenameFile(dir.Path("sub") + u"\\..\\old", dir.Path("y")), -1);
    EXPECT_EQ(dir.Read("old"), "fresh");

    dir.Write("empty", "");
    // 0 is a real size, so callers have to test for -1 to detect failure.
    EXPECT_EQ(ZelOSUtil::GetFileSize(dir.Path("empty")), 0);
    ASSERT_EQ(mkfifo(dir.OsPath("pipe").c_str(), 0600), 0);
    EXPECT_EQ(ZelOSUtil::GetFileSize(dir.Path("pipe")), -1) << "a pipe is refused without waiting for a writer";
}
