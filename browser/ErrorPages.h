#pragma once

// The pages the control shows when a load fails and the host names none of
// its own. Both offer Refresh and Back, and give the host the page variable
// EnableLKey = 0.
class ErrorPages {
public:
    // The page could not be fetched (or was refused).
    static const char16_t kNetwork[];
    // The page came but could not be built.
    static const char16_t kPage[];
};
