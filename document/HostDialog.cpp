/*
 * Passes a page's requests to the host's UI service, looked up afresh each time; Ask builds its
 * yes/no box on Request.
 */
#include "document/HostDialog.h"

#include "core/host/HostUi.h"
#include "core/host/ServiceKeys.h"
#include "core/host/ZelEngine.h"
#include "document/PageContext.h"
#include "zelcore/ZelString.h"

int32_t HostDialog::Request(PageContext* page, uint32_t code, void* data, intptr_t arg4, int32_t fallback) {
    ZelEngine* host = page ? page->hostEngine : nullptr;
    auto* ui = host ? static_cast<HostUi*>(host->QueryObject(&SVC_HOST_UI)) : nullptr;
    return ui ? ui->Request(0, code, data, arg4) : fallback;
}

bool HostDialog::Ask(PageContext* page, const ZelString& question) {
    // Request wants a mutable pointer, so it gets a copy, never question itself.
    ZelString text(question);
    return Request(page, MSG_REQ_MESSAGE_BOX, &text, 2, 0) != 0;
}
