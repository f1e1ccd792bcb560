/*
 * Builds skin frames with the size and empty 3x3 items their kind calls for, and enters each one
 * in the process's slot table for as long as it lives.
 */
#include "vekstdui/VekKIVFrame.h"

#include "vekstdui/SlotTable.h"
#include "vekstdui/VekKIV3x3Item.h"
#include "zelcore/ZelFont.h"
#include "zelcore/ZelImage.h"

VekKIVFrame* VekKIVFrame::CreateFrame(int32_t kind) {
    VekKIVFrame* frame = new VekKIVFrame();
    frame->kind = kind;
    frame->size = ZelPoint(kind == 5 ? 8 : 0, kMinHeight);
    int32_t items = 0;
    switch (kind) {
        case 0: items = 1; break;
        case 4: items = 3; break;
        case 5: items = 2; break;
        case 11: items = 1; break;
        default: break;
    }
    // The item count stays below kSlots, and the remaining entries stay null, which widgets answer
    // by falling back to items[0].
    for (int32_t i = 0; i < items; ++i) frame->items[i] = ZelRef<VekKIV3x3Item>::Adopt(VekKIV3x3Item::Create());
    return frame;
}

// The destructor is private, so owners have to come through here.
void VekKIVFrame::DeleteFrame(VekKIVFrame* frame) { delete frame; }

VekKIVFrame::VekKIVFrame() : m_slot(SlotTable<VekKIVFrame>::Process().Add(this)) {}

VekKIVFrame::~VekKIVFrame() { SlotTable<VekKIVFrame>::Process().Remove(m_slot); }

VekKIVFrame* VekKIVFrame::FromSlot(uint16_t slot) { return SlotTable<VekKIVFrame>::Process().Get(slot); }
