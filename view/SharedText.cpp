/*
 * Holds narrow text in one allocation of fixed size and enters each object in a list of live
 * texts, whose slot number stands in for a pointer. A plain text is full from the start, while a
 * store begins empty and fills through Add. The bytes never move, so offsets given out earlier
 * stay good.
 */
#include "view/SharedText.h"

#include <algorithm>
#include <utility>

#include "zelcore/ZelMem.h"
#include "zelcore/ZelNarrowText.h"
#include "zelcore/ZelSlotList.h"

ZelSlotList<SharedText>* SharedText::s_live = nullptr;

void SharedText::Free::operator()(char* bytes) const { ZelMem::Free(bytes); }

SharedText::Storage SharedText::Allocate(size_t n) { return Storage(static_cast<char*>(ZelMem::Alloc(n))); }

SharedText::SharedText(Storage text, int32_t n, int32_t capacity)
    : m_slot((s_live ? s_live : s_live = new ZelSlotList<SharedText>)->Add(this)),
      m_length(n),
      m_capacity(capacity),
      m_text(std::move(text)) {}

SharedText::~SharedText() {
    if (s_live->Remove(m_slot)) {
        delete s_live;
        s_live = nullptr;
    }
}

SharedText* SharedText::Create(Storage text, int32_t n) { return new SharedText(std::move(text), n, n); }

SharedText* SharedText::CreateStore(int32_t capacity) { return new SharedText(Allocate(size_t(capacity)), 0, capacity); }

int32_t SharedText::Add(const char16_t* text, int32_t n) {
    const size_t bytes = ZelNarrowText::NarrowLength(text, n);
    // Checked before anything is written, so a refused text leaves the store unchanged: with 96 of
    // 100 bytes used, a text of 5 is refused.
    if (bytes > size_t(m_capacity - m_length)) return -1;
    const int32_t at = m_length;
    ZelNarrowText::Narrow(text, n, m_text.get() + at);
    m_length += int32_t(bytes);
    return at;
}

SharedText* SharedText::Copy(const char* text, int32_t n) {
    Storage copy = Allocate(size_t(n));
    std::copy(text, text + n, copy.get());
    return Create(std::move(copy), n);
}

SharedText* SharedText::Create(const ZelString& text) {
    const size_t bytes = ZelNarrowText::NarrowLength(text.GetBuffer(), text.GetLength());
    Storage narrow = Allocate(bytes);
    ZelNarrowText::Narrow(text.GetBuffer(), text.GetLength(), narrow.get());
    return Create(std::move(narrow), int32_t(bytes));
}

// Needs at least one live text, as the list does not exist otherwise.
SharedText* SharedText::FromSlot(uint32_t slot) { return s_live->Get(slot); }
