#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "zelcore/ZelString.h"

// What a load leaves for the next one: the action due when it completes,
// the retry countdown, the navigation a page asked for while it was built,
// and the two marks that run across a chain of loads (the retry used, the
// page redirects in a row).
struct LoadCarryOver {
    enum class PostLoad : int32_t {
        None,
        TransportRedirect,  // the next completion is the redirect's own
        PageRedirect,       // navigate to the current URL once loaded
    };

    // A navigation that a page asked for while it was being built.
    struct Navigation {
        ZelString url;
        int32_t flags;
        ZelString fragment;
        ZelString headerText;
        std::vector<uint8_t> post;
        bool mayOpenLocal;
    };

    // Drops what is pending: the action (with the redirect's right to open
    // local files), the retry countdown and the deferred navigation. The
    // retry mark and the redirect count stay: the retry and the redirect's
    // navigation are loads of their own that read them.
    void DropPending();

    PostLoad postLoad = PostLoad::None;
    bool redirectLocal = false;  // the pending page redirect may open a local file
    int32_t retryCountdown = 0;  // ticks until the retry; 0 when none is due
    bool retryUsed = false;      // the last load was the retry of a failed one
    int32_t pageRedirects = 0;   // page redirects in a row
    std::unique_ptr<Navigation> deferred;
};
