#pragma once
#include <cstdint>

#include "core/host/SendResultListener.h"
#include "document/Element.h"
#include "zelcore/ZelRef.h"

class ShortMessageService;

// A send button ("tavi") for a short message through the host's message
// plug-in: the address and text from the tag, or from the fields of its
// form that "[name]" names. The host shows a waiting note while the
// message is under way, then the success or failure text, and the element
// may open a follow-up page.
class ShortMessageElement : public Element, public SendResultListener {
public:
    static constexpr const char16_t* kSendCommand = u"SENDM";
    static constexpr const char16_t* kPlugInName = u"VekTaviPlugIn";

    static Element* Create();

    void Free() override;
    int32_t ParseTag(const Markup& markup) override;
    void Stop() override {}
    int32_t HandleEvent(uint32_t code, void* arg) override;
    int32_t OnSendResult(int32_t result, int32_t, int32_t) override;

private:
    ShortMessageElement() = default;
    ~ShortMessageElement() override = default;

    void Send();
    // value, without its brackets when it is "[name]", then the value of the
    // form's first field of that name when there is one.
    ZelString Resolve(const ZelString& value);
    void Finish(const ZelString& text, const ZelString& href);

    int32_t m_plugIn = 0;
    ZelRef<ShortMessageService> m_service;
    ZelString m_address;
    ZelString m_content;
    ZelString m_waiting;
    ZelString m_success;
    ZelString m_successHref;
    ZelString m_failed;
    ZelString m_failedHref;
};
