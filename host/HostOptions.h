#pragma once
#include <cstdint>
#include <string>
#include <vector>

// vekhost's command line.
class HostOptions {
public:
    static constexpr int32_t kMaxSide = 4096;

    std::string page;     // a URL or a path; empty: the bundled example
    std::string saveDir;  // default: ".vekhost" in the home folder
    int32_t width = 240;
    int32_t height = 320;
    std::string pngPath;
    std::string scriptPath;
    std::string caFile;  // CA certificates trusted beside the system's, for https
    std::vector<std::string> commands;  // --do, in order (run before the script's)
    std::vector<std::string> answers;   // for the scripted host UI, in order
    bool fixedFont = false;             // --font fixed: the bitmap font; else DejaVu Sans
    bool dumpLayout = false;
    bool help = false;

    // Parses the arguments after the program name. Options take their value
    // as the next argument or after "="; "--" ends the options.
    bool Parse(const std::vector<std::string>& args, const std::string& home, std::string& error);

    static const char* Usage();

private:
    bool ParseSize(const std::string& text);
};
