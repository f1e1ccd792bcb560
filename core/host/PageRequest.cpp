/*
 * Restores a navigation record's defaults while the body keeps its storage.
 */
#include "core/host/PageRequest.h"

void PageRequest::Reset() {
    post = 0;
    focusIndex = -1;
    refused = 0;
    requestHeaders.RemoveAll(0);
    responseHeaders.RemoveAll(0);
    body.Reset();
}
