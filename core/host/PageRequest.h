#pragma once
#include <cstdint>

#include "core/host/ByteBuffer.h"
#include "zelcore/ZelString.h"
#include "zelcore/ZelStrings.h"

// The record of one navigation: what to load, how, and what came back.
struct PageRequest {
    ZelString url;
    int32_t post = 0;             // 1 for a POST with a body
    ZelStrings requestHeaders;    // extra lines "Name: value", without CR LF
    ZelStrings responseHeaders;   // the response's lines without the status line
    ByteBuffer body;              // the POST data
    int32_t focusIndex = -1;      // the page view's focus when the page was left
    int32_t refused = 0;          // 1 in the history: a local file the page that asked may not open

    PageRequest() = default;
    PageRequest(const PageRequest& other) = default;
    PageRequest& operator=(const PageRequest& other) = default;

    // Clears everything but the URL.
    void Reset();
};
