/*
 * Answers dialog requests from a queue: Request picks a handler by code, and the handler logs the
 * question, takes at most one answer from the front and logs the result on the same line. Answers
 * are used strictly in the order they were added, whatever dialog asks, so one dialog more or less
 * shifts all later answers. Wait notes and unknown codes take none.
 */
#include "host/ScriptedHostUi.h"

#include <cstdlib>

#include "host/HostText.h"
#include "host/ProgramPath.h"
#include "zelcore/ZelString.h"
#include "zelcore/ZelStrings.h"

namespace {

// A missing list or an index past its end gives an empty pair of quotes; i must not be negative.
std::string QuoteAt(const ZelStrings* list, int32_t i) {
    return list && i < list->GetCount() ? HostText::Quote(*list->GetAt(i)) : "\"\"";
}

// The captions from index first on, each quoted.
std::string QuoteFrom(const ZelStrings* list, int32_t first) {
    std::string out;
    for (int32_t i = first; list && i < list->GetCount(); ++i) {
        out += ' ';
        out += HostText::Quote(*list->GetAt(i));
    }
    return out;
}

}  // namespace

// Leaves answer untouched when the queue is empty; the callers pass in an empty string, which then
// counts as no choice.
bool ScriptedHostUi::NextAnswer(std::string& answer) {
    if (m_answers.empty()) return false;
    answer = m_answers.front();
    m_answers.pop_front();
    return true;
}

int32_t ScriptedHostUi::Request(int32_t, uint32_t code, void* data, intptr_t arg4) {
    switch (code) {
        case MSG_REQ_MESSAGE_BOX: return AskMessageBox(data, arg4);
        case MSG_REQ_OPEN_FILE: return AskOpenFile(data, arg4);
        case MSG_REQ_LIST_PICKER: return AskListPicker(data, arg4);
        case MSG_REQ_WAIT_NOTE: {
            const ZelString* text = static_cast<const ZelString*>(data);
            m_log << "ui wait-note " << (text ? HostText::Quote(*text) : "\"\"") << " arg4=" << arg4 << std::endl;
            return 0;
        }
        default:
            // The hex setting would stick to the shared stream, so it is set back before arg4 is
            // printed.
            m_log << "ui request 0x" << std::hex << code << std::dec << " arg4=" << arg4 << " -> 0" << std::endl;
            return 0;
    }
}

int32_t ScriptedHostUi::AskMessageBox(const void* data, intptr_t arg4) {
    const ZelString* text = static_cast<const ZelString*>(data);
    m_log << "ui message-box " << (text ? HostText::Quote(*text) : "\"\"") << " arg4=" << arg4;
    int32_t result = 0;
    std::string answer;
    if (arg4 != 2) {
        // Only shown: nothing is asked, no answer is taken.
    } else if (NextAnswer(answer)) {
        // The whole "or" is the condition of the ?:. Text without a leading number makes atoi give
        // 0, so "no" and "Yes" result in 0, "yes" and "2" in 1.
        result = answer == "yes" || std::atoi(answer.c_str()) != 0 ? 1 : 0;
    } else {
        m_log << " (no answer left)";
    }
    m_log << " -> " << result << std::endl;
    return result;
}

int32_t ScriptedHostUi::AskOpenFile(const void* data, intptr_t arg4) {
    const ZelStrings* list = static_cast<const ZelStrings*>(data);
    ZelString* chosen = reinterpret_cast<ZelString*>(arg4);
    m_log << "ui open-file " << QuoteAt(list, 0) << " filters" << QuoteFrom(list, 1);
    std::string answer;
    if (!NextAnswer(answer)) m_log << " (no answer left)";
    // The answer is already used up here, even when there is no string to write the choice to.
    if (answer.empty() || answer == "cancel" || !chosen) {
        m_log << " -> 0" << std::endl;
        return 0;
    }
    std::string path = answer;
    ProgramPath::FromLinux(answer, path);  // a Linux path is handed over in program form
    *chosen = HostText::ToZel(path);
    m_log << " -> 1 " << HostText::Quote(path) << std::endl;
    return 1;
}

int32_t ScriptedHostUi::AskListPicker(const void* data, intptr_t arg4) {
    const ZelStrings* list = static_cast<const ZelStrings*>(data);
    m_log << "ui list-picker " << QuoteAt(list, 0) << " options" << QuoteFrom(list, 1) << " current=" << arg4;
    int32_t result = -1;
    std::string answer;
    // -1 stands for a cancelled choice. The index is passed on without a check against the number
    // of options.
    if (!NextAnswer(answer)) m_log << " (no answer left)";
    else if (answer != "cancel" && !answer.empty()) result = std::atoi(answer.c_str());
    m_log << " -> " << result << std::endl;
    return result;
}
