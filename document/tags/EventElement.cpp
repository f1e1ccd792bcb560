/*
 * Runs a one-shot page timer. Parsing a timeout arms the element, puts it on the page's tick list
 * and notes the start time; each tick then compares the elapsed time with the timeout. Firing
 * disarms first and only then asks the page's owner to act.
 */
#include "document/tags/EventElement.h"

#include "core/PageOwner.h"
#include "document/PageContext.h"
#include "zelcore/ZelOSUtil.h"
#include "zelcore/ZelTextUtil.h"

Element* EventElement::Create() { return new EventElement(); }

int32_t EventElement::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    ZelString value;
    GetOwnAttribute(u"type", value);
    if (value == u"back") m_type = kBack;
    else if (value == u"gohome") m_type = kHome;
    else if (value == u"refresh") m_type = kRefresh;
    if (GetOwnAttribute(u"timeout", value) == 0) {
        m_armed = 1;
        m_timeout = ZelTextUtil::Atoi(value.GetBuffer());
        if (GetPage()) GetPage()->ticking.Add(this);
    }
    m_start = ZelOSUtil::GetTimer();
    return 0;
}

int32_t EventElement::Tick() {
    AddRef();
    // The unsigned subtraction survives a wrap of the timer: a start of 0xFFFFFFF0 and a reading
    // of 0x10 give 32.
    if (m_armed && int32_t(ZelOSUtil::GetTimer() - m_start) > m_timeout) Fire();
    Release();
    return 0;
}

void EventElement::Disarm() {
    if (m_armed && GetPage()) GetPage()->ticking.Remove(this);
    m_armed = 0;
}

void EventElement::Fire() {
    // Off the tick list before the owner acts, so a tick during the navigation cannot fire again.
    Disarm();
    PageOwner* owner = GetPage() ? GetPage()->owner : nullptr;
    if (!owner) return;
    switch (m_type) {
        case kBack: owner->Back(); break;
        case kHome: owner->GoHome(); break;
        case kRefresh: owner->Refresh(); break;
        default:
            if (!GetHref().IsEmpty()) {
                // The control's navigation may drop this page: it gets a copy.
                ZelString url(GetHref()), none;
                owner->Navigate(url, 0, none, none, nullptr, 0);
            }
            break;
    }
}
