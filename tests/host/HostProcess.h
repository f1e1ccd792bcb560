#pragma once
#include <string>

// One run of the built vekhost, as a person starts it from a shell.
class HostProcess {
public:
    // Runs vekhost with arguments (in folder, when given); gives its exit
    // status and what it printed on both outputs.
    static int Run(const std::string& arguments, std::string& output, const std::string& folder = "");
};
