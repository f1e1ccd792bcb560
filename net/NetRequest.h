#pragma once
#include <cstdint>

#include "zelcore/ZelString.h"

class StreamListener;

// Request flags.
inline constexpr int32_t REQ_NO_CACHE = 1;
inline constexpr int32_t REQ_USE_CACHE = 2;
inline constexpr int32_t REQ_DOWNLOAD = 4;
inline constexpr int32_t REQ_KEEP_PARTIAL = 8;
inline constexpr int32_t REQ_WAIT_ONLY = 0x10;

// One queued request of the resource manager.
struct NetRequest {
    enum Type : int32_t { kFile = 0, kPrivate = 1, kWaitOnly = 2, kHttp = 3 };

    int32_t type = kFile;
    StreamListener* listener = nullptr;  // the requester; one queued request per listener
    ZelString url;
    ZelString path;     // the file to open, a download's target, or a result's cache file
    int32_t priority = 0;  // lower values are served first
    int32_t flags = 0;
};
