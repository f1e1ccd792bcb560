/*
 * Holds the plain state of a control and passes its notifications to the registered sink. The base
 * setters only store their value, so a change shows once something draws; RedrawNow goes through
 * the virtual Draw.
 */
#include "zelcore/ZelControl.h"

#include "zelcore/ZelControlSink.h"

void ZelControl::Free() {}

ZelControl::~ZelControl() { m_items.clear(); }

void ZelControl::SetCanvas(ZelCanvas* canvas) { m_canvas = canvas; }

void ZelControl::SetTabNextCtrl(ZelControl* next) { m_tabNext = next; }

void ZelControl::ChangeTabStop(int32_t tabStop) { m_tabStop = tabStop; }

void ZelControl::SetSize(const ZelPoint& size) { m_size = size; }

void ZelControl::SetPos(const ZelPoint& pos) { m_pos = pos; }

void ZelControl::RedrawNow() { Draw(); }

void ZelControl::Draw() {}

intptr_t ZelControl::PostMessage(uint32_t code, intptr_t arg) {
    return m_sink ? m_sink->OnControlMessage(this, code, arg) : 0;
}

int32_t ZelControl::AddItem(void* item) {
    m_items.push_back(item);
    return int32_t(m_items.size()) - 1;
}

// The range test comes before the cast, so a negative index gives null.
void* ZelControl::GetItem(int32_t i) const {
    return i >= 0 && i < GetItemCount() ? m_items[size_t(i)] : nullptr;
}
