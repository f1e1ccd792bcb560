#include "host/HostScript.h"

#include <fstream>

bool HostScript::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + path;
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        size_t space = line.find(' ', start);
        std::string verb = line.substr(start, space == std::string::npos ? std::string::npos : space - start);
        std::string argument = space == std::string::npos ? "" : line.substr(space + 1);
        if (verb == "answer") {
            m_answers.push_back(argument);
        } else {
            error = path + ":" + std::to_string(number) + ": unknown command \"" + verb + "\"";
            return false;
        }
    }
    return true;
}
