#pragma once
#include <cstdint>

class PageView;

// A page view named by its number among the live views, in four bytes
// where a pointer takes eight, for the many elements of a page that each
// name their view. It reads and assigns like a PageView pointer; once the
// view is gone it gives null.
class PageViewHandle {
public:
    PageViewHandle() = default;
    PageViewHandle(PageView* view) { *this = view; }  // NOLINT: stands for a pointer
    PageViewHandle& operator=(PageView* view);

    PageView* Get() const;
    operator PageView*() const { return Get(); }  // NOLINT: stands for a pointer
    PageView* operator->() const { return Get(); }

private:
    uint16_t m_slot = 0;
    uint8_t m_generation = 0;
};
