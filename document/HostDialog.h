#pragma once
#include <cstdint>

class ZelString;
struct PageContext;

// The page's way to the host's dialogs (SVC_HOST_UI of the page's host
// engine). Without the service a question counts as no and a choice as
// cancelled.
class HostDialog {
public:
    // The request's answer, or fallback without a host UI.
    static int32_t Request(PageContext* page, uint32_t code, void* data, intptr_t arg4, int32_t fallback);
    // A yes/no question: true for yes.
    static bool Ask(PageContext* page, const ZelString& question);
};
