#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What the host does and answers, one line each, from a script file or from
// --do options. Lines() lists every kind of line with its meaning: --help
// prints it and README.md shows the same table. Commands run in order once
// the first page has loaded; answers and settings hold for the whole run.
// Blank lines and lines starting with "#" are skipped.
class HostScript {
public:
    // What a line's argument must be.
    enum class Argument {
        kNone, kKey, kHeldKey, kPoint, kSteps, kCount, kPage, kErrorPage, kFile, kText, kValue, kVariable
    };
    struct LineKind {
        const char* verbs;  // separated by blanks: lines that differ only in their verb
        Argument argument;
        const char* meaning;
    };
    struct Command {
        std::string verb;
        std::string argument;
    };
    struct Settings {
        std::string networkErrorPage;
        std::string pageErrorPage;
        std::map<std::string, std::string> variables;
    };

    static constexpr int32_t kMaxSteps = 1000;     // wheel
    static constexpr int32_t kMaxTicks = 100000;   // tick
    static constexpr int32_t kMaxHoldMs = 600000;  // hold

    static const std::vector<LineKind>& Lines();
    // The forms of a kind of line as a person writes them ("wheel N"), one
    // per verb.
    static std::vector<std::string> Forms(const LineKind& kind);
    // Lines() as --help prints it.
    static std::string Help();

    bool Load(const std::string& path, std::string& error);
    // One line; false (and why) for one the host does not know.
    bool AddLine(const std::string& line, std::string& error);
    // Makes the error pages URLs as navigate does with its page; false (and
    // why) for a path that has no program form.
    bool ResolvePages(const std::string& folder, std::string& error);

    const std::vector<std::string>& GetAnswers() const { return m_answers; }
    const std::vector<Command>& GetCommands() const { return m_commands; }
    const Settings& GetSettings() const { return m_settings; }

    // The pen point of "X,Y"; false when it is none.
    static bool ParsePoint(const std::string& text, int& x, int& y);
    // A whole number from min to max (a leading "-" for a negative one);
    // false otherwise.
    static bool ParseNumber(const std::string& text, int32_t min, int32_t max, int32_t& out);
    // "KEY MS" of a hold.
    static bool ParseHold(const std::string& text, std::string& key, int32_t& ms);

private:
    std::vector<std::string> m_answers;
    std::vector<Command> m_commands;
    Settings m_settings;
};
