#pragma once
#include <cstdint>

#include "vekstdui/VekKIV3x3Item.h"
#include "zelcore/ZelFont.h"
#include "zelcore/ZelImage.h"
#include "zelcore/ZelPoint.h"
#include "zelcore/ZelRect.h"
#include "zelcore/ZelRef.h"
#include "zelcore/ZelString.h"

// A skin frame: the record from which nodes are made. Its owner (a
// package) deletes it with DeleteFrame, which releases the fonts, images
// and items it holds.
class VekKIVFrame {
public:
    static constexpr int32_t kSlots = 4;
    static constexpr int32_t kMinHeight = 18;

    // Kinds 0, 4, 5 and 11 come with 1, 3, 2 and 1 empty 3x3 items; every
    // frame is at least kMinHeight high, and a scroll bar's (kind 5) is 8
    // wide.
    static VekKIVFrame* CreateFrame(int32_t kind);
    static void DeleteFrame(VekKIVFrame* frame);
    // The frame's number among the live frames (a SlotTable's).
    uint16_t GetSlot() const { return m_slot; }
    static VekKIVFrame* FromSlot(uint16_t slot);

    uint32_t id = 0;
    int32_t key = 0;   // the package's key (8001 ...)
    int32_t kind = 0;
    ZelPoint pos;      // stored position: taken by nodes made from the frame
    ZelPoint size;
    uint32_t textColor = 0;
    ZelRef<ZelFont> fonts[kSlots];
    ZelRef<ZelImage> images[kSlots];
    ZelRef<VekKIV3x3Item> items[kSlots];
    uint32_t captionColors[kSlots] = {};
    int32_t hAlign = 0;
    int32_t vAlign = 0;
    int32_t radio = 0;
    int32_t checked = 0;
    ZelString caption;
    int32_t mode = 0;       // kind setting: 2 draws the 3x3 item
    ZelRect padding;        // space around a button's caption
    int32_t lineHeight = 0; // edit boxes; 0 takes the font's height + 4

private:
    VekKIVFrame();
    ~VekKIVFrame();

    uint16_t m_slot;
};
