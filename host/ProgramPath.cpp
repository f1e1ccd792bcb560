/*
 * Converts absolute Linux paths to program form and builds local-file URLs from them; the output
 * is written only on success.
 */
#include "host/ProgramPath.h"

bool ProgramPath::FromLinux(const std::string& linuxPath, std::string& programPath) {
    if (linuxPath.empty() || linuxPath[0] != '/' || linuxPath.find('\\') != std::string::npos) return false;
    programPath = linuxPath;
    for (char& c : programPath)
        if (c == '/') c = '\\';
    return true;
}

bool ProgramPath::PageUrl(const std::string& page, const std::string& folder, std::string& url) {
    if (page.find("://") != std::string::npos || page.rfind("file\\", 0) == 0) {
        url = page;
        return true;
    }
    std::string path;
    if (!FromLinux(!page.empty() && page[0] == '/' ? page : folder + "/" + page, path)) return false;
    url = "file\\" + path;
    return true;
}
