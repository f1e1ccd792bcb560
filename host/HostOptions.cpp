/*
 * Turns the argument list into the public fields. Arguments are taken from left to right over the
 * defaults, so a repeated single-value option keeps its last value, while --do and --answer
 * collect theirs in order. Parse stops at the first argument it cannot use and says why in error;
 * the fields set before it keep their new values.
 */
#include "host/HostOptions.h"

const char* HostOptions::Usage() {
    return "usage: vekhost [options] [URL-or-path]\n"
           "  --save-dir DIR   the save folder (default ~/.vekhost)\n"
           "  --size WxH       the screen size (default 240x320)\n"
           "  --png FILE       write the screen to a PNG file at the end\n"
           "  --dump-layout    print the focus, the scroll position and the node tree at the end\n"
           "  --font NAME      dejavu (default) or fixed, the built-in bitmap font\n"
           "  --script FILE    a script of commands, answers and settings\n"
           "  --do COMMAND     one command, run before the script's (repeatable)\n"
           "  --answer VALUE   the next answer of the host's dialogs (repeatable)\n"
           "  --ca-file FILE   CA certificates trusted beside the system's for https\n"
           "  --help           this text and the script lines\n";
}

bool HostOptions::ParseSize(const std::string& text) {
    size_t x = text.find('x');
    // x is both the separator's index and the number of width digits. For "240x320" it is 3, and 7
    // - 3 - 1 leaves 3 height digits. At most four digits a side keeps the sums below far from
    // overflow.
    if (x == std::string::npos || x == 0 || x + 1 >= text.size() || x > 4 || text.size() - x - 1 > 4) return false;
    int32_t side[2] = {0, 0};
    // k picks the side being read: the digits of "240" build 2, 24, 240 in side[0], then the "x"
    // switches to side[1]. A second "x" fails the digit test.
    for (size_t i = 0, k = 0; i < text.size(); ++i) {
        if (i == x) {
            k = 1;
            continue;
        }
        if (text[i] < '0' || text[i] > '9') return false;
        side[k] = side[k] * 10 + (text[i] - '0');
    }
    if (side[0] < 1 || side[1] < 1 || side[0] > kMaxSide || side[1] > kMaxSide) return false;
    // Stored only after both sides pass, so a refused size leaves the earlier one in place.
    width = side[0];
    height = side[1];
    return true;
}

bool HostOptions::Parse(const std::vector<std::string>& args, const std::string& home, std::string& error) {
    // Without a home folder the default is relative to the current one.
    saveDir = home.empty() ? ".vekhost" : home + "/.vekhost";
    bool optionsEnd = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" counts as a page, and so does everything after "--", even with a leading
        // dash.
        if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") {
            if (!page.empty()) {
                error = "more than one page given: " + arg;
                return false;
            }
            page = arg;
            continue;
        }
        if (arg == "--") {
            optionsEnd = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad argument later in the list still fails.
            help = true;
            continue;
        }
        if (arg == "--dump-layout") {
            dumpLayout = true;
            continue;
        }
        size_t eq = arg.find('=');
        // Without "=" eq is npos, and the name is the whole argument.
        std::string name = arg.substr(0, eq);
        std::string value;
        if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
        } else if (name == "--save-dir" || name == "--size" || name == "--png" || name == "--script" ||
                   name == "--answer" || name == "--do" || name == "--font" || name == "--ca-file") {
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            // The next argument is taken whatever it looks like: "--answer --help" stores "--help"
            // as the answer. The increment keeps the loop from reading it again.
            value = args[++i];
        }
        // An empty value fails its branch's test and falls through to the error at the end, as
        // with "--png=". Only --answer accepts one, since an empty answer is a valid answer.
        if (name == "--save-dir" && !value.empty()) {
            saveDir = value;
        } else if (name == "--size") {
            if (!ParseSize(value)) {
                error = "--size wants WxH, each side 1 to " + std::to_string(kMaxSide) + ": " + value;
                return false;
            }
        } else if (name == "--png" && !value.empty()) {
            pngPath = value;
        } else if (name == "--script" && !value.empty()) {
            scriptPath = value;
        } else if (name == "--ca-file" && !value.empty()) {
            caFile = value;
        } else if (name == "--answer") {
            answers.push_back(value);
        } else if (name == "--do" && !value.empty()) {
            commands.push_back(value);
        } else if (name == "--font" && (value == "fixed" || value == "dejavu")) {
            fixedFont = value == "fixed";
        } else {
            error = "unknown option or empty value: " + arg;
            return false;
        }
    }
    return true;
}
