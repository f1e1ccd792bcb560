#pragma once
#include <string>

class ZelString;

// The one place where a program path ("\" separated, as everywhere inside the
// system) becomes an operating-system path. Every file operation of the core
// library goes through it.
class ZelOsPath {
public:
    enum Access { kRead, kWrite };

    // Everything the file layer creates is private to the user: the save
    // folder holds cookies (clear text), the page cache and downloads.
    static constexpr unsigned kFileMode = 0600;
    static constexpr unsigned kFolderMode = 0700;

    // The file-system form of path in out: every "\" becomes "/", so a
    // leading "\" is the root. False for an empty path and, for writing
    // (create, append, delete, rename, date change, folder creation), for a path
    // with a ".." component: names built from outside input must not leave
    // the folder they were joined to.
    static bool Map(const ZelString& path, Access access, std::string& out);
};
