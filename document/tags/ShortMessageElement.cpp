/*
 * Shows a button for sending a short message and carries the send through to its result. ParseTag
 * generates the markup of an input button whose command comes back to HandleEvent, which calls
 * Send. Send fetches the host's service on first use, registers as its listener and hands over the
 * resolved address and text. OnSendResult later picks the texts for Finish, and Free undoes the
 * registration and closes the plug-in.
 */
#include "document/tags/ShortMessageElement.h"

#include <utility>

#include "core/PtrList.h"
#include "core/host/EventCodes.h"
#include "core/host/HostUi.h"
#include "core/host/PlugInLoader.h"
#include "core/host/ServiceKeys.h"
#include "core/host/ShortMessageService.h"
#include "core/host/ZelEngine.h"
#include "document/HostDialog.h"
#include "document/Markup.h"
#include "document/MarkupBuffer.h"
#include "document/PageContext.h"

namespace {

// The host's loader, or null.
PlugInLoader* Loader(PageContext* page) {
    ZelEngine* host = page ? page->hostEngine : nullptr;
    return host ? static_cast<PlugInLoader*>(host->QueryObject(&SVC_PLUGIN_LOADER)) : nullptr;
}

// A value between the generated button's double quotes: a quote in it would
// end the value and start attributes of the page's choosing.
ZelString Quoted(const ZelString& value) {
    ZelString out(u"\"");
    for (int32_t i = 0; i < value.GetLength(); ++i) {
        const char16_t unit = *value.GetAt(i);
        // A double quote becomes an apostrophe rather than being dropped: say "hi" comes out as
        // "say 'hi'".
        out += unit == u'"' ? u'\'' : unit;
    }
    return out + u"\"";
}

}  // namespace

Element* ShortMessageElement::Create() { return new ShortMessageElement(); }

void ShortMessageElement::Free() {
    // The local takes over the reference and drops it when this statement ends, so the service is
    // let go before its plug-in is closed below.
    if (ZelRef<ShortMessageService> service = std::move(m_service)) service->RemoveListener(this);
    if (m_plugIn != 0) {
        if (PlugInLoader* loader = Loader(GetPage())) loader->Close(m_plugIn);
        m_plugIn = 0;
    }
}

int32_t ShortMessageElement::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    const struct {
        const char16_t* name;
        ZelString* field;
    } fields[] = {{u"waitingmsg", &m_waiting}, {u"successmsg", &m_success}, {u"successhref", &m_successHref},
                  {u"failedmsg", &m_failed},   {u"failedhref", &m_failedHref}, {u"address", &m_address},
                  {u"content", &m_content}};
    for (const auto& f : fields) GetOwnAttribute(f.name, *f.field);
    // An empty link stays empty, which Finish takes as no page to open.
    if (!m_successHref.IsEmpty()) ResolveUrl(m_successHref);
    if (!m_failedHref.IsEmpty()) ResolveUrl(m_failedHref);

    ZelString button = ZelString(u"<input type=button onclick=") + kSendCommand;
    if (!GetText().IsEmpty()) button += ZelString(u" value=") + Quoted(GetText());
    ZelString value;
    if (GetOwnAttribute(u"enquiry", value) == 0) button += ZelString(u" enquiry=") + Quoted(value);
    if (GetOwnAttribute(u"size", value) == 0) button += ZelString(u" size=") + Quoted(value);
    button += u"></input>";
    MarkupBuffer buffer(button);
    ParseContent(buffer);
    return 0;
}

int32_t ShortMessageElement::HandleEvent(uint32_t code, void* arg) {
    auto* command = static_cast<const ZelString*>(arg);
    // arg is read as a string only once the code is known to be a command, since other events may
    // carry something else.
    if (code != EVT_COMMAND || !command || *command != kSendCommand) return Element::HandleEvent(code, arg);
    AddRef();  // the host may let the page go from any of its answers
    Send();
    Release();
    return 0;
}

void ShortMessageElement::Send() {
    ZelEngine* host = GetPage() ? GetPage()->hostEngine : nullptr;
    // Later presses reuse the service. After a failed query the next press asks again, without
    // reopening a plug-in that did open.
    if (!m_service && host) {
        if (m_plugIn == 0)
            if (PlugInLoader* loader = Loader(GetPage())) m_plugIn = loader->Open(kPlugInName);
        m_service = ZelRef<ShortMessageService>::Adopt(
            static_cast<ShortMessageService*>(host->QueryObject(&SVC_SHORT_MESSAGE)));
        if (m_service) m_service->AddListener(this);
    }
    if (!m_service) return;
    // Both are resolved into locals before the note goes up, since the form they come from may be
    // gone after it.
    const ZelString address = Resolve(m_address);
    const ZelString content = Resolve(m_content);
    ZelString waiting(m_waiting);
    HostDialog::Request(GetPage(), MSG_REQ_WAIT_NOTE, &waiting, 2, 0);
    // The note may have let the page go, and Free the service with it.
    if (ZelRef<ShortMessageService> service = m_service) service->Send(this, address, content);
}

// A value without brackets is looked up as a name too, and stays as it is when the nearest form
// has no such field. "[phone]" has 7 units, so Mid(1, 5) gives "phone"; a field of that name
// replaces it even when the field is empty.
ZelString ShortMessageElement::Resolve(const ZelString& value) {
    ZelString out(value);
    const int32_t n = out.GetLength();
    if (n >= 2 && *out.GetAt(0) == u'[' && *out.GetAt(n - 1) == u']') out = out.Mid(1, n - 2);
    for (Element* e = GetParent(); e; e = e->GetParent()) {
        if (e->GetKind() != KIND_FORM) continue;
        PtrList named;
        e->FindByName(out, named, 0);
        if (named.GetCount() > 0) out = static_cast<Element*>(named.GetAt(0))->GetValue();
        break;
    }
    return out;
}

int32_t ShortMessageElement::OnSendResult(int32_t result, int32_t, int32_t) {
    // Keeps the element, and the members passed to Finish by reference, alive while the host
    // answers. A result other than these two changes nothing here.
    AddRef();
    if (result == kSent) Finish(m_success, m_successHref);
    else if (result == kFailed) Finish(m_failed, m_failedHref);
    Release();
    return 0;
}

// The waiting note is dealt with first, then the message, and navigation comes last because it may
// let this page go.
void ShortMessageElement::Finish(const ZelString& text, const ZelString& href) {
    ZelString waiting(m_waiting);
    HostDialog::Request(GetPage(), MSG_REQ_WAIT_NOTE, &waiting, 0, 0);
    if (!text.IsEmpty()) {
        ZelString shown(text);
        HostDialog::Request(GetPage(), MSG_REQ_MESSAGE_BOX, &shown, 0, 0);
    }
    if (!href.IsEmpty()) {
        ZelString url(href);
        SendEvent(EVT_NAVIGATE_URL, &url);
    }
}
