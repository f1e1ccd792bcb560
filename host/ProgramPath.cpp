#include "host/ProgramPath.h"

bool ProgramPath::FromLinux(const std::string& linuxPath, std::string& programPath) {
    if (linuxPath.empty() || linuxPath[0] != '/' || linuxPath.find('\\') != std::string::npos) return false;
    programPath = linuxPath;
    for (char& c : programPath)
        if (c == '/') c = '\\';
    return true;
}
