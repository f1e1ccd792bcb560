#pragma once
#include <cstdint>

#include "zelcore/ZelPoint.h"

class ZelString;

// What the elements of a page need of the control that shows it: its style
// bits and placement for the page view, and the navigation operations that
// timed and redirecting elements call. The browser control implements it.
class PageOwner {
public:
    // Bit 0 shows the page's vertical scroll bar, bit 1 turns key scrolling on.
    virtual int32_t GetStyle() = 0;
    virtual void GetPlacement(ZelPoint& pos, ZelPoint& size) = 0;
    virtual int32_t Back() = 0;
    virtual int32_t GoHome() = 0;
    virtual int32_t Refresh() = 0;
    // headerText: lines separated by CR LF; postData may be null.
    virtual int32_t Navigate(const ZelString& url, int32_t flags, const ZelString& fragment,
                             const ZelString& headerText, const uint8_t* postData, int32_t postLength) = 0;

protected:
    ~PageOwner() = default;
};
