#pragma once
#include <cstdint>
#include <memory>

#include "view/SharedText.h"
#include "zelcore/ZelRef.h"
#include "zelcore/ZelString.h"

class TagIndex;

// Markup text that views (Markup) point into: a page, an element's generated
// markup, a text run. The text is kept narrow (ZelNarrowText) and never
// changes; the index of its tags is built the first time an element end is
// looked for in it. The text can be shared: the labels of its text runs show
// them where they lie.
class MarkupBuffer {
public:
    // The units of text, narrowed; the wide text goes before the parse.
    explicit MarkupBuffer(ZelString&& text);
    explicit MarkupBuffer(const ZelString& text);
    explicit MarkupBuffer(const char16_t* text);
    // A buffer of the n bytes of narrow text at text, which stay unchanged
    // while it lives; nothing is copied unless the text is shared, which
    // takes a copy.
    static MarkupBuffer Borrowing(const char* text, int32_t n);
    ~MarkupBuffer();
    MarkupBuffer(const MarkupBuffer&) = delete;
    MarkupBuffer& operator=(const MarkupBuffer&) = delete;

    const char* GetData() const { return m_data; }
    int32_t GetLength() const { return m_length; }
    // The text as a counted object, which takes over its storage (the
    // views stay where they are) on the first ask.
    SharedText& GetText() const;
    // Whether GetText shares the text where it lies (a borrowed text is
    // copied whole).
    bool SharesInPlace() const { return !m_borrowed; }
    const TagIndex& GetTagIndex() const;

private:
    MarkupBuffer(const char* text, int32_t n);

    mutable SharedText::Storage m_own;  // until it is shared; null when borrowed
    mutable ZelRef<SharedText> m_shared;
    const char* m_data;
    int32_t m_length;
    bool m_borrowed = false;
    mutable std::unique_ptr<TagIndex> m_index;
};
