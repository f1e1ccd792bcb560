#pragma once
#include <cstdint>

#include "zelcore/ZelObject.h"
#include "zelcore/ZelString.h"

// Text that several holders show parts of without copies of their own: a
// page's markup, whose text runs the labels show where they lie, or a run's
// decoded text, shared by the labels it is laid out over. Counted; it lives
// while any holder does.
class SharedText final : public ZelObject {
public:
    // Takes text's storage.
    static SharedText* Create(ZelString&& text);

    void Free() override {}
    void Releasei() override { delete this; }

    const char16_t* GetData() const { return m_text.GetBuffer(); }
    int32_t GetLength() const { return m_text.GetLength(); }

private:
    explicit SharedText(ZelString&& text) : m_text(static_cast<ZelString&&>(text)) {}
    ~SharedText() override = default;

    const ZelString m_text;
};
