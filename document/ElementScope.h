#pragma once
#include <cstdint>
#include <vector>

#include "vekstdui/SlotHandle.h"

class PageView;
struct PageContext;

// The view and the page that elements show in and belong to, one four-byte
// number for each pair (0 names neither), counted by the elements that keep
// it. Most elements keep none and take their parent's; a number is kept by
// a root, by an element whose pair is not its parent's (a card with its own
// view) and by one cut from its tree. A number reads as the SlotHandles it
// was made of: null once the view or the page is gone. The table is made
// with the first number and ended with the last, so that nothing of it
// outlives an unloaded library. Used on one thread.
class ElementScope {
public:
    // A new number for the pair, held once.
    static uint32_t Make(PageView* view, PageContext* page);
    static void Hold(uint32_t number) {
        if (number) ++s_table->entries[number - 1].count;
    }
    static void Drop(uint32_t number) {
        if (number && !--s_table->entries[number - 1].count) Free(number);
    }

    static PageView* View(uint32_t number) { return number ? s_table->entries[number - 1].view.Get() : nullptr; }
    static PageContext* Page(uint32_t number) { return number ? s_table->entries[number - 1].page.Get() : nullptr; }
    // Whether the two numbers name the same view and page.
    static bool Same(uint32_t a, uint32_t b) { return a == b || (View(a) == View(b) && Page(a) == Page(b)); }

private:
    static void Free(uint32_t number);

    struct Entry {
        SlotHandle<PageView> view;
        SlotHandle<PageContext> page;
        uint32_t count = 0;
    };
    struct Table {
        std::vector<Entry> entries;
        std::vector<uint32_t> free;
        uint32_t live = 0;
    };
    static inline Table* s_table = nullptr;
};
