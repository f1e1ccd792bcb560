#include "document/MarkupBuffer.h"

#include "document/TagIndex.h"

MarkupBuffer::MarkupBuffer(const ZelString& text) : m_text(text) {}

MarkupBuffer::MarkupBuffer(ZelString&& text) : m_text(static_cast<ZelString&&>(text)) {}

MarkupBuffer::MarkupBuffer(const char16_t* text) : m_text(text) {}

MarkupBuffer::~MarkupBuffer() = default;

const TagIndex& MarkupBuffer::GetTagIndex() const {
    if (!m_index) m_index = std::make_unique<TagIndex>(GetData(), GetLength());
    return *m_index;
}
