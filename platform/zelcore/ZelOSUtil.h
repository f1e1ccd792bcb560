#pragma once
#include <cstdint>

#include "zelcore/ZELDATETIME.h"

class ZelString;

// Clock, random numbers, dates and file operations of the core library.
// Paths are program paths ("\" separated).
class ZelOSUtil {
public:
    // A millisecond source; tests replace it.
    using Clock = uint64_t (*)();

    // Milliseconds of a monotonic clock, cut to 32 bits: it wraps after
    // about 49.7 days, so callers compare the signed value of an unsigned
    // difference.
    static uint32_t GetTimer();
    // The same clock uncut, for lifetimes longer than the 32-bit wrap.
    static uint64_t GetTimer64();
    // Replaces the clock behind GetTimer; null restores the monotonic one.
    static void SetClock(Clock clock);

    // One step of a linear congruential generator: state is advanced in
    // place; the result is the new state's upper 31 bits (0 or more).
    static int32_t Random(int32_t* state);

    // The current date and time in UTC, weekday 0 = Sunday.
    static void SystemDateTime(ZELDATETIME* out);
    // The modification time of the file or folder at path, in UTC: 0, or -1.
    static int32_t GetPathDateTime(const ZelString& path, ZELDATETIME* out);
    // Sets the modification time (UTC) of the file at path: 0, or -1 when
    // the date is out of range or the file cannot be changed.
    static int32_t SetPathDateTime(const ZelString& path, const ZELDATETIME* date);
    // What path itself names; a symbolic link is not followed.
    enum PathType : int32_t { kMissing = 0, kFile = 1, kFolder = 2, kLink = 3, kOther = 4 };
    static PathType GetPathType(const ZelString& path);
    // Deletes the file (not a folder) at path: 0, or -1.
    static int32_t DeleteFile(const ZelString& path);
    // Moves the file (not a folder) at from to to, replacing a file there in
    // one step: 0, or -1. Writing a file whole goes through a temporary
    // file and this, so a reader never sees half of it.
    static int32_t RenameFile(const ZelString& from, const ZelString& to);
    // The length of the regular file at path when it can be opened for
    // reading, else -1 (also for a file of 2 GiB or more).
    static int32_t GetFileSize(const ZelString& path);
    // Creates the folder at path and any missing folders above it, private
    // to the user: 0 when it exists afterwards, else -1. The host prepares
    // the save folder and its sub-folders with it.
    static int32_t CreateFolder(const ZelString& path);
};
