/*
 * Turns a page view into its slot number and generation, and finds the view again from that pair.
 */
#include "view/PageViewHandle.h"

#include "vekstdui/SlotTable.h"
#include "view/PageView.h"

PageViewHandle& PageViewHandle::operator=(PageView* view) {
    m_slot = view ? view->GetSlot() : 0;
    m_generation = SlotTable<PageView>::Process().GetGeneration(m_slot);
    return *this;
}

PageView* PageViewHandle::Get() const { return SlotTable<PageView>::Process().Get(m_slot, m_generation); }
