/*
 * Reads script lines into three stores: commands to run in order, answers for the dialogs, and
 * settings. The table in Lines() drives both sides: AddLine looks a verb up there and checks its
 * argument by the kind listed, and Help prints the same rows. Load feeds a file through AddLine
 * line by line. ResolvePages belongs after the lines are added, since it turns the error pages
 * they named into URLs.
 */
#include "host/HostScript.h"

#include <fstream>
#include <sstream>

#include "host/ProgramPath.h"

namespace {

using Argument = HostScript::Argument;

bool IsOneOf(const std::string& word, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (word == w) return true;
    return false;
}

// A number of 0 to 65535 digits-only text; false otherwise.
bool ParseCoordinate(const std::string& text, int& out) {
    // Five digits at most keep the sum at 99999 or less; the test at the end then refuses 65536
    // and up. out is overwritten even when the text is refused.
    if (text.empty() || text.size() > 5) return false;
    out = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return out <= 65535;
}

// The text shown for an argument in the help. An empty one tells Forms to print the verb alone,
// without a trailing blank.
const char* Placeholder(Argument argument) {
    switch (argument) {
        case Argument::kNone: return "";
        case Argument::kKey: return "KEY";
        case Argument::kHeldKey: return "KEY MS";
        case Argument::kPoint: return "X,Y";
        case Argument::kSteps:
        case Argument::kCount: return "N";
        case Argument::kPage:
        case Argument::kErrorPage: return "URL-or-path";
        case Argument::kFile: return "FILE";
        case Argument::kText: return "TEXT";
        case Argument::kValue: return "VALUE";
        case Argument::kVariable: return "NAME VALUE";
    }
    return "";
}

// Only judges whether the argument fits its kind. The parsed numbers are dropped, because commands
// store their argument as text.
bool Takes(Argument kind, const std::string& argument) {
    int x = 0, y = 0;
    int32_t n = 0;
    std::string key;
    switch (kind) {
        case Argument::kNone: return argument.empty();
        case Argument::kKey: return IsOneOf(argument, {"up", "down", "select", "next"});
        case Argument::kHeldKey: return HostScript::ParseHold(argument, key, n);
        case Argument::kPoint: return HostScript::ParsePoint(argument, x, y);
        case Argument::kSteps:
            // Zero is refused because the sign gives the direction, and zero has none.
            return HostScript::ParseNumber(argument, -HostScript::kMaxSteps, HostScript::kMaxSteps, n) && n != 0;
        case Argument::kCount: return HostScript::ParseNumber(argument, 1, HostScript::kMaxTicks, n);
        case Argument::kPage:
        case Argument::kFile:
        case Argument::kText: return !argument.empty();
        case Argument::kErrorPage:  // empty: the built-in page again
        case Argument::kValue:
        case Argument::kVariable: return true;
    }
    return false;
}

// Matches the whole verb, case included. One row can serve several verbs separated by blanks, so
// "refresh" finds the row "back refresh home stop". The pointer leads into the static table and
// stays valid.
const HostScript::LineKind* FindKind(const std::string& verb) {
    for (const HostScript::LineKind& kind : HostScript::Lines()) {
        std::istringstream verbs(kind.verbs);
        std::string v;
        while (verbs >> v)
            if (v == verb) return &kind;
    }
    return nullptr;
}

}  // namespace

const std::vector<HostScript::LineKind>& HostScript::Lines() {
    // A row added here is accepted by AddLine and listed by Help at once. Unless AddLine handles
    // its verb specially, the line becomes a command. A new argument kind also needs its case in
    // Placeholder and Takes.
    static const std::vector<LineKind> kLines = {
        {"key", Argument::kKey,
         "a key press: KEY is up, down, select or next; up and down scroll the page (the focus follows only once its "
         "entry leaves the screen), next moves the focus to the next entry"},
        {"hold", Argument::kHeldKey,
         "KEY (up, down or select) pressed and held while MS milliseconds of ticks pass, the page's key repeats among "
         "them, then let go"},
        {"pen", Argument::kPoint, "a pen tap at the screen point"},
        {"wheel", Argument::kSteps,
         "N steps of the pen wheel: towards the end of the page for a positive N, the start for a negative one"},
        {"type", Argument::kText,
         "TEXT typed into the focused edit box, after its text (logged and nothing else when no edit box has the "
         "focus)"},
        {"back refresh home stop", Argument::kNone, "the browser's history operations"},
        {"navigate", Argument::kPage, "open a page (it loads at the next wait)"},
        {"wait", Argument::kNone, "tick until the load is over"},
        {"tick", Argument::kCount, "N ticks, each moving the host's clock 10 ms on, without waiting for a load"},
        {"png", Argument::kFile, "write the screen now"},
        {"dump", Argument::kNone, "print the node tree now, after the focus and scroll lines"},
        {"answer", Argument::kValue, "the next dialog answer"},
        {"network-error page-error", Argument::kErrorPage,
         "the host's own page for a failed load, or for a page that cannot be built (none: the built-in page)"},
        {"variable", Argument::kVariable, "the host's value of [%=NAME%] in URLs and pages"},
    };
    return kLines;
}

std::vector<std::string> HostScript::Forms(const LineKind& kind) {
    std::vector<std::string> forms;
    std::istringstream verbs(kind.verbs);
    std::string verb;
    std::string placeholder = Placeholder(kind.argument);
    while (verbs >> verb) forms.push_back(placeholder.empty() ? verb : verb + " " + placeholder);
    return forms;
}

std::string HostScript::Help() {
    // The meanings start in one column; longer forms put theirs below.
    constexpr size_t kColumn = 24;
    std::string out = "script lines (--script, --do; \"#\" starts a comment):\n";
    for (const LineKind& kind : Lines()) {
        std::string forms = "  ";
        // A size above 2 means that a form already follows the two-blank indent, so a comma is
        // due.
        for (const std::string& form : Forms(kind)) forms += (forms.size() > 2 ? ", " : "") + form;
        // At least two blanks must separate the forms from the meaning. "  key KEY" has 9
        // characters, so it fits and gets 15 blanks; "  back, refresh, home, stop" has 27, so its
        // meaning starts on the next line.
        bool fits = forms.size() + 2 <= kColumn;
        out += forms + (fits ? std::string(kColumn - forms.size(), ' ') : "\n" + std::string(kColumn, ' '));
        out += std::string(kind.meaning) + "\n";
    }
    return out;
}

bool HostScript::ParsePoint(const std::string& text, int& x, int& y) {
    // Splits at the first comma. "1,2,3" fails because "2,3" is not a number, and blanks or signs
    // fail too.
    size_t comma = text.find(',');
    return comma != std::string::npos && ParseCoordinate(text.substr(0, comma), x) &&
           ParseCoordinate(text.substr(comma + 1), y);
}

// Reads a whole number with an optional "-" and accepts it from min to max, both included. out is
// written only on success, unlike in ParseCoordinate.
bool HostScript::ParseNumber(const std::string& text, int32_t min, int32_t max, int32_t& out) {
    bool negative = !text.empty() && text[0] == '-';
    std::string digits = negative ? text.substr(1) : text;
    // Refuses a lone "-", and more than nine digits, leading zeros included, so that the sum
    // cannot overflow.
    if (digits.empty() || digits.size() > 9) return false;
    int64_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (negative) n = -n;
    if (n < min || n > max) return false;
    out = int32_t(n);
    return true;
}

// Splits at the first blank: "up 500" gives the key "up" and 500 ms. A second blank would become
// part of the number and fail. key may be changed even when the result is false.
bool HostScript::ParseHold(const std::string& text, std::string& key, int32_t& ms) {
    size_t blank = text.find(' ');
    if (blank == std::string::npos) return false;
    key = text.substr(0, blank);
    return IsOneOf(key, {"up", "down", "select"}) && ParseNumber(text.substr(blank + 1), 0, kMaxHoldMs, ms);
}

// Checks one line completely before storing it, so a refused line leaves the stores as they were.
// Blank lines and comments succeed and store nothing.
bool HostScript::AddLine(const std::string& text, std::string& error) {
    std::string line = text;
    // Load reads in binary mode, so a line ending in CR LF still carries its CR here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') return true;
    size_t space = line.find(' ', start);
    std::string verb = line.substr(start, space == std::string::npos ? std::string::npos : space - start);
    // Everything after the single space is kept as written, trailing blanks and "#" included:
    // "type a # b" types "a # b". For the same reason "tick  5" with two spaces fails, as its
    // argument is " 5".
    std::string argument = space == std::string::npos ? "" : line.substr(space + 1);
    const LineKind* kind = FindKind(verb);
    if (!kind) {
        error = "unknown command \"" + verb + "\"";
        return false;
    }
    if (!Takes(kind->argument, argument)) {
        error = "\"" + verb + "\" does not take \"" + argument + "\"";
        return false;
    }
    if (verb == "answer") {
        m_answers.push_back(argument);
    } else if (verb == "network-error" || verb == "page-error") {
        (verb == "network-error" ? m_settings.networkErrorPage : m_settings.pageErrorPage) = argument;
    } else if (verb == "variable") {
        // The name ends at the first blank and the value is the rest: "variable A b c" sets A to
        // "b c". Without a blank the value is empty, and a later line for the same name replaces
        // the earlier one.
        size_t blank = argument.find(' ');
        std::string name = argument.substr(0, blank);
        // Takes accepts any text for this kind, so a missing name is caught here.
        if (name.empty()) {
            error = "variable wants a name and a value";
            return false;
        }
        m_settings.variables[name] = blank == std::string::npos ? "" : argument.substr(blank + 1);
    } else {
        m_commands.push_back({verb, argument});
    }
    return true;
}

bool HostScript::ResolvePages(const std::string& folder, std::string& error) {
    for (std::string* page : {&m_settings.networkErrorPage, &m_settings.pageErrorPage}) {
        std::string url;
        // No page was named, so the setting stays empty.
        if (page->empty()) continue;
        if (!ProgramPath::PageUrl(*page, folder, url)) {
            error = "cannot name the page " + *page;
            return false;
        }
        *page = url;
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
    // Blank and comment lines are counted too, so the number matches what an editor shows.
    for (int number = 1; std::getline(in, line); ++number) {
        if (!AddLine(line, error)) {
            // Puts the place before AddLine's reason, as in "path:3: unknown command". The lines
            // before the bad one stay added.
            error = path + ":" + std::to_string(number) + ": " + error;
            return false;
        }
    }
    return true;
}
