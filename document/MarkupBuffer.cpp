#include "document/MarkupBuffer.h"

#include "document/TagIndex.h"
#include "view/SharedText.h"

MarkupBuffer::MarkupBuffer(const ZelString& text) : MarkupBuffer(ZelString(text)) {}

MarkupBuffer::MarkupBuffer(ZelString&& text)
    : m_text(static_cast<ZelString&&>(text)), m_data(m_text.GetBuffer()), m_length(m_text.GetLength()) {}

MarkupBuffer::MarkupBuffer(const char16_t* text) : MarkupBuffer(ZelString(text)) {}

MarkupBuffer::MarkupBuffer(const char16_t* text, int32_t n) : m_data(text), m_length(n), m_borrowed(true) {}

MarkupBuffer MarkupBuffer::Borrowing(const char16_t* text, int32_t n) { return MarkupBuffer(text, n); }

MarkupBuffer::~MarkupBuffer() = default;

SharedText& MarkupBuffer::GetText() const {
    if (!m_shared)
        m_shared = ZelRef<SharedText>::Adopt(
            SharedText::Create(m_borrowed ? ZelString(m_data, m_length) : static_cast<ZelString&&>(m_text)));
    return *m_shared;
}

const TagIndex& MarkupBuffer::GetTagIndex() const {
    if (!m_index) m_index = std::make_unique<TagIndex>(GetData(), GetLength());
    return *m_index;
}
