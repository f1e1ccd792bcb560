#pragma once
#include <cstdint>
#include <vector>

#include "vekstdui/SlotHandle.h"
#include "zelcore/ZelString.h"

class PageView;
struct PageContext;

// The view and the page that elements show in and belong to, and the page's
// base address as it was when they were read (which their links resolve
// against when asked), one four-byte number for each (0 names none),
// counted by the elements that keep it. Most elements keep none and take
// their parent's; a number is kept by a root, by an element whose scope is
// not its parent's (a card with its own view, a link read after the base
// changed) and by one cut from its tree. A number reads as the SlotHandles
// it was made of: null once the view or the page is gone. The table is made
// with the first number and ended with the last, so that nothing of it
// outlives an unloaded library. Used on one thread.
class ElementScope {
public:
    // A new number, held once.
    static uint32_t Make(PageView* view, PageContext* page, ZelString base);
    static void Hold(uint32_t number) {
        if (number) ++s_table->entries[number - 1].count;
    }
    static void Drop(uint32_t number) {
        if (number && !--s_table->entries[number - 1].count) Free(number);
    }

    static PageView* View(uint32_t number) { return number ? s_table->entries[number - 1].view.Get() : nullptr; }
    static PageContext* Page(uint32_t number) { return number ? s_table->entries[number - 1].page.Get() : nullptr; }
    static const ZelString& Base(uint32_t number) { return number ? s_table->entries[number - 1].base : kNoBase; }
    // Whether the number names base, unit for unit.
    static bool HasBase(uint32_t number, const ZelString& base);
    // Whether the number names view, page and base.
    static bool Names(uint32_t number, PageView* view, PageContext* page, const ZelString& base) {
        return View(number) == view && Page(number) == page && HasBase(number, base);
    }
    // Whether the two numbers name the same.
    static bool Same(uint32_t a, uint32_t b) { return a == b || Names(b, View(a), Page(a), Base(a)); }

private:
    static void Free(uint32_t number);

    struct Entry {
        SlotHandle<PageView> view;
        SlotHandle<PageContext> page;
        uint32_t count = 0;
        ZelString base;
    };
    struct Table {
        std::vector<Entry> entries;
        std::vector<uint32_t> free;
        uint32_t live = 0;
    };
    static inline Table* s_table = nullptr;
    static const ZelString kNoBase;
};
