#pragma once
#include <cstdint>
#include <memory>

#include "zelcore/ZelObject.h"
#include "zelcore/ZelString.h"

template <class T>
class ZelSlotList;

// Text that several holders show parts of without copies of their own: a
// page's markup, whose text runs the labels show where they lie, or a run's
// decoded text, shared by the labels it is laid out over. Counted; it lives
// while any holder does. A live text has a number, which the many labels
// keep instead of a pointer. The text is narrow (ZelNarrowText): a page is
// mostly ASCII, a byte a character. Made and used on the UI thread.
class SharedText final : public ZelObject {
public:
    // Storage for a text's bytes, from the core's allocator: most texts of
    // a page are short (a decoded run, a tag).
    struct Free {
        void operator()(char* bytes) const;
    };
    using Storage = std::unique_ptr<char[], Free>;
    static Storage Allocate(size_t n);

    // Takes the n bytes at text.
    static SharedText* Create(Storage text, int32_t n);
    // A copy of the n bytes at text.
    static SharedText* Copy(const char* text, int32_t n);
    // The units of text, narrowed.
    static SharedText* Create(const ZelString& text);
    // Room for up to capacity bytes that short texts are added to one after
    // the other, their holders keeping where each lies: many short texts
    // (a page's decoded runs) in one allocation instead of one each.
    static SharedText* CreateStore(int32_t capacity);
    // Adds the n units at text, narrowed, when they fit; where they start,
    // or -1 when they do not.
    int32_t Add(const char16_t* text, int32_t n);
    // The live text of that number (not 0).
    static SharedText* FromSlot(uint32_t slot);

    void Free() override {}
    void Releasei() override { delete this; }

    const char* GetData() const { return m_text.get(); }
    int32_t GetLength() const { return m_length; }
    uint32_t GetSlot() const { return m_slot; }

private:
    SharedText(Storage text, int32_t n, int32_t capacity);
    ~SharedText() override;

    // Made with the first text and ended with the last.
    static ZelSlotList<SharedText>* s_live;

    // First, so that it takes the room the base leaves after its count.
    const uint32_t m_slot;
    // The bytes held, which only Add adds to (up to the capacity).
    int32_t m_length;
    const int32_t m_capacity;
    const Storage m_text;
};
