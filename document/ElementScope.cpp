/*
 * Keeps scopes in a table whose freed slots are used again, last freed first, before it grows, so
 * a number means the same scope only while a count is held on it.
 */
#include "document/ElementScope.h"

#include <algorithm>

#include "document/PageContext.h"
#include "view/PageView.h"

const ZelString ElementScope::kNoBase;

uint32_t ElementScope::Make(PageView* view, PageContext* page, ZelString base) {
    if (!s_table) s_table = new Table;
    Table& table = *s_table;
    uint32_t number;
    if (!table.free.empty()) {
        number = table.free.back();
        table.free.pop_back();
    } else {
        table.entries.emplace_back();
        // The size after the append: the first entry gets 1, and 0 stays free to mean none.
        number = uint32_t(table.entries.size());
    }
    Entry& entry = table.entries[number - 1];
    entry.view = view;
    entry.page = page;
    entry.count = 1;
    entry.base = static_cast<ZelString&&>(base);
    ++table.live;
    return number;
}

bool ElementScope::HasBase(uint32_t number, const ZelString& base) {
    const ZelString& own = Base(number);
    const int32_t n = own.GetLength();
    return n == base.GetLength() && std::equal(own.GetBuffer(), own.GetBuffer() + n, base.GetBuffer());
}

void ElementScope::Free(uint32_t number) {
    s_table->entries[number - 1].base = ZelString();
    if (--s_table->live) {
        s_table->free.push_back(number);
        return;
    }
    // The free list goes with the table, so the last number is not pushed and numbering restarts
    // at 1.
    delete s_table;
    s_table = nullptr;
}
