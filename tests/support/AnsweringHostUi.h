#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/host/HostUi.h"
#include "support/TestSupport.h"
#include "zelcore/ZelString.h"
#include "zelcore/ZelStrings.h"

// Host dialogs answered from a queue (0 when it is empty): a question's
// answer, a list index, or for a file choice non-zero with the next path.
// Every request is recorded as "code text".
class AnsweringHostUi : public HostUi {
public:
    std::deque<int32_t> answers;
    std::deque<std::string> paths;
    std::vector<std::string> asked;

    int32_t Request(int32_t, uint32_t code, void* data, intptr_t arg4) override {
        std::string text;
        if (code == MSG_REQ_MESSAGE_BOX) {
            text = "ask ";
            text += ToUtf8(*static_cast<const ZelString*>(data));
        } else {
            auto* list = static_cast<ZelStrings*>(data);
            text = code == MSG_REQ_LIST_PICKER ? "pick" : "file";
            for (int32_t i = 0; i < list->GetCount(); ++i) {
                text += " ";
                text += ToUtf8(*list->GetAt(i));
            }
            if (code == MSG_REQ_LIST_PICKER) {
                text += " @";
                text += std::to_string(arg4);
            }
        }
        asked.push_back(text);
        int32_t answer = 0;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        if (code == MSG_REQ_OPEN_FILE && answer && !paths.empty()) {
            *reinterpret_cast<ZelString*>(arg4) = Z(paths.front());
            paths.pop_front();
        }
        return answer;
    }
};
