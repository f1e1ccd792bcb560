#pragma once
#include <cstdint>
#include <deque>
#include <ostream>
#include <string>

#include "core/host/HostUi.h"

// The host's dialogs, answered from a queue instead of a person. Requests
// that ask something take the next answer: a question "yes" (or a non-zero
// number) or "no"; a file choice the path, or "" / "cancel"; a list picker
// the index, or "cancel". With the queue empty a question is answered no and
// a choice is cancelled. Every request is logged as one line.
class ScriptedHostUi final : public HostUi {
public:
    explicit ScriptedHostUi(std::ostream& log) : m_log(log) {}
    ~ScriptedHostUi() override = default;

    void AddAnswer(const std::string& answer) { m_answers.push_back(answer); }

    int32_t Request(int32_t zero, uint32_t code, void* data, intptr_t arg4) override;

private:
    // The next answer, or false (and the log notes it) when none is left.
    bool NextAnswer(std::string& answer);

    int32_t AskMessageBox(const void* data, intptr_t arg4);
    int32_t AskOpenFile(const void* data, intptr_t arg4);
    int32_t AskListPicker(const void* data, intptr_t arg4);

    std::ostream& m_log;
    std::deque<std::string> m_answers;
};
