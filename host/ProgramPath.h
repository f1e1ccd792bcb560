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
};
