#include "document/ElementScope.h"

#include "document/PageContext.h"
#include "view/PageView.h"

uint32_t ElementScope::Make(PageView* view, PageContext* page) {
    if (!s_table) s_table = new Table;
    Table& table = *s_table;
    uint32_t number;
    if (!table.free.empty()) {
        number = table.free.back();
        table.free.pop_back();
    } else {
        table.entries.emplace_back();
        number = uint32_t(table.entries.size());
    }
    Entry& entry = table.entries[number - 1];
    entry.view = view;
    entry.page = page;
    entry.count = 1;
    ++table.live;
    return number;
}

void ElementScope::Free(uint32_t number) {
    if (--s_table->live) {
        s_table->free.push_back(number);
        return;
    }
    delete s_table;
    s_table = nullptr;
}
