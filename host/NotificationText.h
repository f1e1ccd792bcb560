#pragma once
#include <cstdint>
#include <string>

#include "host/HostScript.h"

// The browser control's notifications as log lines, one each: the code's
// name (its number for one without a name) and its argument, texts quoted.
// The host prints them and the tests record them. The requests among them
// (an error page, a variable) are answered on the way from answers.
class NotificationText {
public:
    // Page text is shown up to this many characters.
    static constexpr int32_t kTextShown = 60;

    static std::string Line(uint32_t code, intptr_t arg, const HostScript::Settings& answers);

private:
    static std::string Argument(uint32_t code, intptr_t arg, const HostScript::Settings& answers);
};
