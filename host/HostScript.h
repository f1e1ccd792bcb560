#pragma once
#include <map>
#include <string>
#include <vector>

// What the host does and answers, one line each, from a script file or from
// --do options:
//   key up|down|select|next   pen X,Y   back   refresh   home   stop
//   navigate URL-OR-PATH      wait      png FILE          dump
// are commands, run in order once the first page has loaded;
//   answer VALUE              the host UI's next answer
//   network-error URL         the page the host names for a network failure
//   page-error URL            ... for a page that cannot be built
//   variable NAME VALUE       the host's value of a page variable
// hold for the whole run. Blank lines and lines starting with "#" are
// skipped.
class HostScript {
public:
    struct Command {
        std::string verb;
        std::string argument;
    };
    struct Settings {
        std::string networkErrorPage;
        std::string pageErrorPage;
        std::map<std::string, std::string> variables;
    };

    bool Load(const std::string& path, std::string& error);
    // One line; false (and why) for one the host does not know.
    bool AddLine(const std::string& line, std::string& error);

    const std::vector<std::string>& GetAnswers() const { return m_answers; }
    const std::vector<Command>& GetCommands() const { return m_commands; }
    const Settings& GetSettings() const { return m_settings; }

    // The pen point of "X,Y"; false when it is none.
    static bool ParsePoint(const std::string& text, int& x, int& y);

private:
    std::vector<std::string> m_answers;
    std::vector<Command> m_commands;
    Settings m_settings;
};
