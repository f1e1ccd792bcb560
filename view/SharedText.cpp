#include "view/SharedText.h"

#include "zelcore/ZelSlotList.h"

ZelSlotList<SharedText>* SharedText::s_live = nullptr;

SharedText::SharedText(ZelString&& text)
    : m_slot((s_live ? s_live : s_live = new ZelSlotList<SharedText>)->Add(this)), m_text(static_cast<ZelString&&>(text)) {}

SharedText::~SharedText() {
    if (s_live->Remove(m_slot)) {
        delete s_live;
        s_live = nullptr;
    }
}

SharedText* SharedText::Create(ZelString&& text) { return new SharedText(static_cast<ZelString&&>(text)); }

SharedText* SharedText::FromSlot(uint32_t slot) { return s_live->Get(slot); }
