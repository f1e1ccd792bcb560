#include "view/SharedText.h"

#include <utility>

#include "zelcore/ZelNarrowText.h"
#include "zelcore/ZelSlotList.h"

ZelSlotList<SharedText>* SharedText::s_live = nullptr;

SharedText::SharedText(std::unique_ptr<char[]> text, int32_t n)
    : m_slot((s_live ? s_live : s_live = new ZelSlotList<SharedText>)->Add(this)), m_length(n), m_text(std::move(text)) {}

SharedText::~SharedText() {
    if (s_live->Remove(m_slot)) {
        delete s_live;
        s_live = nullptr;
    }
}

SharedText* SharedText::Create(std::unique_ptr<char[]> text, int32_t n) { return new SharedText(std::move(text), n); }

SharedText* SharedText::Create(const ZelString& text) { return Create(text.GetBuffer(), text.GetLength()); }

SharedText* SharedText::Create(const char16_t* text, int32_t n) {
    const size_t bytes = ZelNarrowText::NarrowLength(text, n);
    std::unique_ptr<char[]> narrow(new char[bytes]);
    ZelNarrowText::Narrow(text, n, narrow.get());
    return Create(std::move(narrow), int32_t(bytes));
}

SharedText* SharedText::FromSlot(uint32_t slot) { return s_live->Get(slot); }
