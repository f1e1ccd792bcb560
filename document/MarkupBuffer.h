#pragma once
#include <cstdint>
#include <memory>

#include "zelcore/ZelString.h"

class TagIndex;

// Markup text that views (Markup) point into: a page, an element's generated
// markup, a text run. The text never changes; the index of its tags is built
// the first time an element end is looked for in it.
class MarkupBuffer {
public:
    explicit MarkupBuffer(const ZelString& text);
    explicit MarkupBuffer(ZelString&& text);
    explicit MarkupBuffer(const char16_t* text);
    ~MarkupBuffer();
    MarkupBuffer(const MarkupBuffer&) = delete;
    MarkupBuffer& operator=(const MarkupBuffer&) = delete;

    const char16_t* GetData() const { return m_text.GetBuffer(); }
    int32_t GetLength() const { return m_text.GetLength(); }
    const TagIndex& GetTagIndex() const;

private:
    ZelString m_text;
    mutable std::unique_ptr<TagIndex> m_index;
};
