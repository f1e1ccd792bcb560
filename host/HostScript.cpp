#include "host/HostScript.h"

#include <fstream>

namespace {

bool IsOneOf(const std::string& word, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (word == w) return true;
    return false;
}

// A number of 0 to 65535 digits-only text; false otherwise.
bool ParseCoordinate(const std::string& text, int& out) {
    if (text.empty() || text.size() > 5) return false;
    out = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return out <= 65535;
}

}  // namespace

bool HostScript::ParsePoint(const std::string& text, int& x, int& y) {
    size_t comma = text.find(',');
    return comma != std::string::npos && ParseCoordinate(text.substr(0, comma), x) &&
           ParseCoordinate(text.substr(comma + 1), y);
}

bool HostScript::AddLine(const std::string& text, std::string& error) {
    std::string line = text;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') return true;
    size_t space = line.find(' ', start);
    std::string verb = line.substr(start, space == std::string::npos ? std::string::npos : space - start);
    std::string argument = space == std::string::npos ? "" : line.substr(space + 1);
    int x = 0, y = 0;
    if (verb == "answer") {
        m_answers.push_back(argument);
    } else if (verb == "network-error" || verb == "page-error") {
        (verb == "network-error" ? m_settings.networkErrorPage : m_settings.pageErrorPage) = argument;
    } else if (verb == "variable") {
        size_t blank = argument.find(' ');
        std::string name = argument.substr(0, blank);
        if (name.empty()) {
            error = "variable wants a name and a value";
            return false;
        }
        m_settings.variables[name] = blank == std::string::npos ? "" : argument.substr(blank + 1);
    } else if ((verb == "key" && IsOneOf(argument, {"up", "down", "select", "next"})) ||
               (verb == "pen" && ParsePoint(argument, x, y)) ||
               (IsOneOf(verb, {"back", "refresh", "home", "stop", "wait", "dump"}) && argument.empty()) ||
               (IsOneOf(verb, {"navigate", "png"}) && !argument.empty())) {
        m_commands.push_back({verb, argument});
    } else if (IsOneOf(verb, {"key", "pen", "back", "refresh", "home", "stop", "wait", "dump", "navigate", "png"})) {
        error = "\"" + verb + "\" does not take \"" + argument + "\"";
        return false;
    } else {
        error = "unknown command \"" + verb + "\"";
        return false;
    }
    return true;
}

bool HostScript::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + path;
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!AddLine(line, error)) {
            error = path + ":" + std::to_string(number) + ": " + error;
            return false;
        }
    }
    return true;
}
