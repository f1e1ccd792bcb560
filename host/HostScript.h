#pragma once
#include <string>
#include <vector>

// A script file of host actions, one per line: "answer VALUE" gives the
// host UI's next answer. Blank lines and lines starting with "#" are skipped.
class HostScript {
public:
    bool Load(const std::string& path, std::string& error);

    const std::vector<std::string>& GetAnswers() const { return m_answers; }

private:
    std::vector<std::string> m_answers;
};
