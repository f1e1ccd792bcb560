#pragma once
#include <cstdint>

#include "zelcore/ZelPoint.h"

class VekUCNode;

// What a host may read of the page at the top of the UI engine, for its
// logs and tests: where the focus is and how far the page is scrolled. The
// page view implements it; the host finds it on the top form.
class ShownPage {
public:
    struct State {
        int32_t focusIndex = -1;  // -1: none
        int32_t focusCount = 0;
        VekUCNode* focusedNode = nullptr;  // the focused entry's first node
        ZelPoint scroll;
    };

    virtual State GetShownState() const = 0;

protected:
    virtual ~ShownPage() = default;
};
