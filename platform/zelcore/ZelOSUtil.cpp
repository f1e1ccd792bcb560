/*
 * Wraps POSIX calls for time, file dates and file operations. The path functions first map the
 * program path through ZelOsPath, asking for write access when they will change something, and
 * give their failure value when the mapping is refused. Both timers read one replaceable atomic
 * clock, the only state kept here. Dates pass through struct tm in UTC in both directions.
 */
#include "zelcore/ZelOSUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "zelcore/ZelOsPath.h"
#include "zelcore/ZelString.h"

namespace {

uint64_t MonotonicMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
}

std::atomic<ZelOSUtil::Clock> g_clock{&MonotonicMs};

// struct tm counts years from 1900 and months from 0: tm_year 124 with tm_mon 0 becomes year 2024,
// month 1.
void FromTm(const tm& t, ZELDATETIME* out) {
    out->year = t.tm_year + 1900;
    out->month = t.tm_mon + 1;
    out->day = t.tm_mday;
    out->weekday = t.tm_wday;
    out->hour = t.tm_hour;
    out->minute = t.tm_min;
    out->second = t.tm_sec;
}

}  // namespace

uint32_t ZelOSUtil::GetTimer() { return uint32_t(g_clock.load()()); }

uint64_t ZelOSUtil::GetTimer64() { return g_clock.load()(); }

void ZelOSUtil::SetClock(Clock clock) { g_clock.store(clock ? clock : &MonotonicMs); }

int32_t ZelOSUtil::Random(int32_t* state) {
    // Unsigned arithmetic wraps modulo 2^32 where signed would overflow. State 0 becomes
    // 1013904223 and the result is 506952111.
    uint32_t s = uint32_t(*state) * 1664525u + 1013904223u;
    *state = int32_t(s);
    return int32_t(s >> 1);
}

void ZelOSUtil::SystemDateTime(ZELDATETIME* out) {
    time_t now = time(nullptr);
    tm t;
    gmtime_r(&now, &t);
    FromTm(t, out);
}

int32_t ZelOSUtil::GetPathDateTime(const ZelString& path, ZELDATETIME* out) {
    std::string os;
    struct stat st;
    tm t;
    // stat follows a symbolic link, so the date is that of its target.
    if (!ZelOsPath::Map(path, ZelOsPath::kRead, os) || ::stat(os.c_str(), &st) != 0) return -1;
    if (!gmtime_r(&st.st_mtim.tv_sec, &t)) return -1;
    FromTm(t, out);
    return 0;
}

int32_t ZelOSUtil::SetPathDateTime(const ZelString& path, const ZELDATETIME* date) {
    std::string os;
    if (!date || !ZelOsPath::Map(path, ZelOsPath::kWrite, os)) return -1;
    // Fields are checked one by one, not against the month's length: timegm carries 31 April over
    // to 1 May. The weekday is not read.
    if (date->month < 1 || date->month > 12 || date->day < 1 || date->day > 31 || date->hour < 0 ||
        date->hour > 23 || date->minute < 0 || date->minute > 59 || date->second < 0 || date->second > 60)
        return -1;
    tm t{};
    t.tm_year = date->year - 1900;
    t.tm_mon = date->month - 1;
    t.tm_mday = date->day;
    t.tm_hour = date->hour;
    t.tm_min = date->minute;
    t.tm_sec = date->second;
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;  // the access time stays
    // timegm reads the fields as UTC, the inverse of gmtime_r; mktime would shift them by the
    // local time zone.
    times[1].tv_sec = timegm(&t);
    times[1].tv_nsec = 0;
    return ::utimensat(AT_FDCWD, os.c_str(), times, 0) == 0 ? 0 : -1;
}

ZelOSUtil::PathType ZelOSUtil::GetPathType(const ZelString& path) {
    std::string os;
    struct stat st;
    // lstat looks at the link itself, so a link whose target is gone is still kLink. Failures of
    // any kind read as kMissing.
    if (!ZelOsPath::Map(path, ZelOsPath::kRead, os) || ::lstat(os.c_str(), &st) != 0) return kMissing;
    if (S_ISREG(st.st_mode)) return kFile;
    if (S_ISDIR(st.st_mode)) return kFolder;
    return S_ISLNK(st.st_mode) ? kLink : kOther;
}

int32_t ZelOSUtil::DeleteFile(const ZelString& path) {
    std::string os;
    if (!ZelOsPath::Map(path, ZelOsPath::kWrite, os)) return -1;
    return ::unlink(os.c_str()) == 0 ? 0 : -1;
}

int32_t ZelOSUtil::RenameFile(const ZelString& from, const ZelString& to) {
    std::string osFrom, osTo;
    struct stat st;
    if (!ZelOsPath::Map(from, ZelOsPath::kWrite, osFrom) || !ZelOsPath::Map(to, ZelOsPath::kWrite, osTo)) return -1;
    // rename would move folders and links too, so they are turned away here.
    if (::lstat(osFrom.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return ::rename(osFrom.c_str(), osTo.c_str()) == 0 ? 0 : -1;
}

int32_t ZelOSUtil::GetFileSize(const ZelString& path) {
    std::string os;
    if (!ZelOsPath::Map(path, ZelOsPath::kRead, os)) return -1;
    // Non-blocking, so that probing a pipe does not wait for a writer.
    int fd = ::open(os.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    // The type and size come from the open descriptor, so they belong to the very file that was
    // opened.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= INT32_MAX;
    ::close(fd);
    return ok ? int32_t(st.st_size) : -1;
}

int32_t ZelOSUtil::CreateFolder(const ZelString& path) {
    std::string os;
    if (!ZelOsPath::Map(path, ZelOsPath::kWrite, os)) return -1;
    // Every folder from the top down; the ones already there are kept as
    // they are.
    for (size_t at = os.find('/', 1); ; at = os.find('/', at + 1)) {
        // "/a/b" gives "/a", then "/a/b", where npos takes the whole path. The search starts at 1
        // so that a leading "/" does not yield an empty name.
        std::string part = os.substr(0, at);
        if (::mkdir(part.c_str(), ZelOsPath::kFolderMode) != 0 && errno != EEXIST) return -1;
        if (at == std::string::npos) break;
    }
    // mkdir reports EEXIST for a plain file as well, so only this check tells that a folder is
    // there. A link to a folder counts.
    struct stat st;
    return ::stat(os.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 0 : -1;
}
