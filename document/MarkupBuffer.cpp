/*
 * Narrows wide text into storage of its own, or borrows narrow bytes, and puts off the shared text
 * object and the tag index until first asked for.
 */
#include "document/MarkupBuffer.h"

#include <utility>

#include "document/TagIndex.h"
#include "view/SharedText.h"
#include "zelcore/ZelNarrowText.h"

// The cast picks the copying constructor; text is cleared only once its narrow form exists.
MarkupBuffer::MarkupBuffer(ZelString&& text) : MarkupBuffer(static_cast<const ZelString&>(text)) { text.Clear(); }

MarkupBuffer::MarkupBuffer(const ZelString& text)
    : m_own(SharedText::Allocate(ZelNarrowText::NarrowLength(text.GetBuffer(), text.GetLength()))),
      m_data(m_own.get()) {
    m_length = int32_t(ZelNarrowText::Narrow(text.GetBuffer(), text.GetLength(), m_own.get()) - m_own.get());
}

MarkupBuffer::MarkupBuffer(const char16_t* text) : MarkupBuffer(ZelString(text)) {}

MarkupBuffer::MarkupBuffer(const char* text, int32_t n) : m_data(text), m_length(n), m_borrowed(true) {}

MarkupBuffer MarkupBuffer::Borrowing(const char* text, int32_t n) { return MarkupBuffer(text, n); }

MarkupBuffer::~MarkupBuffer() = default;

SharedText& MarkupBuffer::GetText() const {
    // m_data is not reset when m_own moves out, so Create must keep the bytes at their address, or
    // existing views would dangle.
    if (!m_shared)
        m_shared = ZelRef<SharedText>::Adopt(m_borrowed ? SharedText::Copy(m_data, m_length)
                                                        : SharedText::Create(std::move(m_own), m_length));
    return *m_shared;
}

const TagIndex& MarkupBuffer::GetTagIndex() const {
    if (!m_index) m_index = std::make_unique<TagIndex>(GetData(), GetLength());
    return *m_index;
}
