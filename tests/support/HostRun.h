#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

// Runs vekhost (VEK_HOST_PATH, as the host's tests define it) with arguments (in folder, when given); gives its exit
// status and what it printed.
inline int RunHost(const std::string& arguments, std::string& output, const std::string& folder = "") {
    std::string command = (folder.empty() ? "" : "cd '" + folder + "' && ") + std::string(VEK_HOST_PATH) + " " +
                          arguments + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
