/*
 * Keeps the elements that want ticks and calls them in the order they joined, over a copy of the
 * list, so a tick may add or remove entries.
 */
#include "document/TickList.h"

#include <algorithm>

#include "document/Element.h"

void TickList::Add(Element* element) {
    auto same = [element](const Entry& e) { return e.element == element; };
    if (std::none_of(m_entries.begin(), m_entries.end(), same)) m_entries.push_back({element, ++m_serial});
}

void TickList::Remove(Element* element) {
    std::erase_if(m_entries, [element](const Entry& e) { return e.element == element; });
}

bool TickList::IsListed(const Entry& entry) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [&entry](const Entry& e) {
        // An element removed and added again during a tick has the same pointer but a higher
        // serial, so its copied entry no longer matches.
        return e.element == entry.element && e.serial == entry.serial;
    });
}

void TickList::Tick() {
    if (m_entries.empty()) return;
    const std::vector<Entry> due = m_entries;
    for (const Entry& entry : due) {
        if (!IsListed(entry)) continue;
        entry.element->AddRef();
        entry.element->Tick();
        entry.element->Release();
    }
}
