#pragma once
#include <string>

// Paths as the plug-in sees them: "\" separated, a leading "\" for the root
// ("/home/u/x" is "\home\u\x"). The host converts its own absolute paths
// into this form before it hands them over.
class ProgramPath {
public:
    // False when the path is not absolute or holds a "\", which the program
    // form would turn into a different folder.
    static bool FromLinux(const std::string& linuxPath, std::string& programPath);
    // What the host navigates to for a page given on its command line: a
    // URL (it holds "://" or begins with "file\") as it stands, any other
    // text as a Linux path, relative to folder unless absolute, made the
    // local-file URL "file\" + its program path. False for a path that has
    // no program form.
    static bool PageUrl(const std::string& page, const std::string& folder, std::string& url);
};
