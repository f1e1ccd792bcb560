/*
 * Turns a go and its post fields into a page request and sends it for the elements that contain a
 * go. SendFirst picks the go, BuildRequest fills the request, and FieldValue replaces references
 * with the current values of the card's fields. The values are read when the request is built, so
 * it carries what the fields hold at that moment.
 */
#include "document/wml/GoElement.h"

#include "core/host/EventCodes.h"
#include "core/host/PageRequest.h"
#include "document/Markup.h"
#include "document/tags/InputElement.h"
#include "document/tags/SelectElement.h"
#include "document/tags/TextAreaElement.h"

namespace {
// The first input, select or text area named name in element's subtree, in
// tree order. Action elements (the post fields themselves) are no variables.
Element* FindField(Element* element, const ZelString& name) {
    bool field = dynamic_cast<InputElement*>(element) || dynamic_cast<SelectElement*>(element) ||
                 dynamic_cast<TextAreaElement*>(element);
    if (field && element->GetName() == name) return element;
    // Each child's subtree is searched in full before the next sibling, so the earliest match in
    // the document wins when names repeat.
    for (Element* child = element->GetFirstChild(); child; child = child->GetNext())
        if (Element* found = FindField(child, name)) return found;
    return nullptr;
}
}  // namespace

Element* GoElement::Create() { return new GoElement(); }

int32_t GoElement::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    ZelString method;
    if (GetOwnAttribute(u"method", method) == 0) {
        // The comparison ignores case; any other method leaves the pairs to go into the query.
        if (method.ToLower() == u"post") m_post = 1;
    }
    Markup inner = markup;
    GetInnerContent(inner);
    ParseContent(inner);
    return 0;
}

ZelString GoElement::FieldValue(Element& card, const ZelString& value) {
    // A reference must start the value: "$(user:e)" becomes "(user:e)", then "user:e", then
    // "user", which is looked up. A "$" further in is sent literally.
    if (value.IsEmpty() || *value.GetAt(0) != u'$') return value;
    ZelString ref = value.Mid(1, ZelString::kRest);
    int32_t n = ref.GetLength();
    // The length test also covers a lone "$", where ref is empty and has no first or last unit to
    // read.
    if (n >= 2 && *ref.GetAt(0) == u'(' && *ref.GetAt(n - 1) == u')') ref = ref.Mid(1, n - 2);
    // The conversion after ":" has no effect.
    int32_t colon = ref.Find(u":");
    if (colon >= 0) ref = ref.Left(colon);
    Element* found = FindField(&card, ref);
    return found ? found->GetValue() : ZelString();
}

int32_t GoElement::BuildRequest(PageRequest& request) {
    request.url = GetHref();
    request.post = m_post;
    Element* card = GetParent();
    while (card && card->GetKind() != KIND_CARD) card = card->GetParent();
    // The nearest card is the root for the lookup, since the fields a reference names need not lie
    // inside the go.
    if (!card) return -1;
    ZelString pairs;
    for (Element* child = m_firstChild; child; child = child->GetNext()) {
        if (child->GetKind() != KIND_POSTFIELD) continue;
        ZelString name = child->GetName();
        // A field without a name sends nothing, not even its "&".
        if (name.IsEmpty()) continue;
        if (!pairs.IsEmpty()) pairs += u'&';
        pairs += UrlEncode(name);
        pairs += u'=';
        pairs += UrlEncode(FieldValue(*card, child->GetValue()));
    }
    if (pairs.IsEmpty()) return 0;
    if (m_post) {
        std::string bytes = pairs.ToUtf8String();
        request.body.WriteBytes(bytes.data(), int32_t(bytes.size()), false);
        request.requestHeaders.Add(u"Content-Type: application/x-www-form-urlencoded");
        return 0;
    }
    // The query goes before the fragment, joined to one the URL has.
    ZelString& url = request.url;
    // With the pairs "n=v", "a?x=1#top" is split into "a?x=1" and "#top" and becomes
    // "a?x=1&n=v#top". "a" gets a "?" first, and "a?" gets no extra "&".
    int32_t hash = url.Find(u"#");
    ZelString fragment = hash >= 0 ? url.Mid(hash, ZelString::kRest) : ZelString();
    if (hash >= 0) url = url.Left(hash);
    if (url.Find(u"?") < 0) url += u'?';
    else if (*url.GetAt(url.GetLength() - 1) != u'?') url += u'&';
    url += pairs;
    url += fragment;
    return 0;
}

int32_t GoElement::SendFirst(Element& sender, Element* first) {
    for (Element* child = first; child; child = child->GetNext()) {
        auto* go = dynamic_cast<GoElement*>(child);
        if (!go) continue;
        PageRequest request;
        // The result is not needed: outside a card the request still goes out with its URL and
        // method, just without fields.
        go->BuildRequest(request);
        sender.AddRef();
        int32_t result = sender.SendEvent(EVT_NAVIGATE_REQUEST, &request);
        sender.Release();
        return result;
    }
    return 0;
}

bool GoElement::IsCommand(uint32_t code, void* arg, const char16_t* command) {
    // The code is tested first because arg is known to point to a string only for a command event.
    return code == EVT_COMMAND && arg && *static_cast<const ZelString*>(arg) == command;
}
