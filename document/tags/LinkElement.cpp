/*
 * Turns an anchor into something that can be pressed. Parsing decides between an ordinary and a
 * local link, stores the optional commands and parses the content; presses and releases arrive
 * later through OnTextClick, which works from those stored fields. The block behind m_actions is
 * made on first need, and until then its readers answer kNone.
 */
#include "document/tags/LinkElement.h"

#include <new>

#include "core/host/EventCodes.h"
#include "document/HostDialog.h"
#include "document/Markup.h"
#include "view/ClickPanel.h"
#include "view/PageView.h"

LinkElement::LinkElement() { m_kind = KIND_LINK; }

Element* LinkElement::Create() { return new LinkElement(); }

int32_t LinkElement::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    // One read from the tag begins with no "#" and is resolved when asked.
    if (const ZelString& href = HrefInTag() ? kNone : GetHref(); !href.IsEmpty() && *href.GetAt(0) == u'#') {
        // "#top" is kept as "top", the bare name FocusTarget searches for; the kind set next is
        // what routes a release there.
        EditRare(RareField::kHref) = href.Mid(1, ZelString::kRest);
        m_kind = KIND_LINK_LOCAL;
    }
    ZelString onclick, enquiry;
    GetOwnAttribute(u"onclick", onclick);
    GetOwnAttribute(u"enquiry", enquiry);
    if (m_actions || !onclick.IsEmpty() || !enquiry.IsEmpty()) {
        EditActions().onclick = std::move(onclick);
        m_actions->enquiry = std::move(enquiry);
    }
    Markup inner = markup;
    GetInnerContent(inner);
    ParseContent(inner);
    if (Element* first = m_firstChild) {
        if (!GetTitle().IsEmpty()) first->SetTitle(GetTitle());
        if (first->GetKind() == KIND_IMG) {
            // With an image as first child the link adopts its node, so a press has something to
            // focus, and takes the panel's clicks.
            m_node = first->GetNode();
            if (auto* panel = dynamic_cast<ClickPanel*>(m_node.Get())) panel->SetClickListener(this);
        }
    }
    return 0;
}

LinkElement::~LinkElement() {
    // The block was built with placement new, so its strings need this explicit destructor call
    // before the memory is freed.
    if (Actions* actions = m_actions) {
        actions->~Actions();
        ZelMem::Free(actions);
    }
}

LinkElement::Actions& LinkElement::EditActions() {
    if (!m_actions) m_actions = new (AllocKept(sizeof(Actions))) Actions();
    return *m_actions;
}

void LinkElement::Stop() {
    if (m_actions) m_actions->stopped = true;
}

const ZelString& LinkElement::OnClick() const { return m_actions ? m_actions->onclick : kNone; }

const ZelString& LinkElement::Enquiry() const { return m_actions ? m_actions->enquiry : kNone; }

void LinkElement::SendCopy(uint32_t code, const ZelString& text) {
    ZelString copy(text);
    SendEvent(code, &copy);
}

void LinkElement::FocusTarget() {
    if (GetHref().IsEmpty()) return;
    VekUCNode* target = m_actions ? m_actions->targetNode : nullptr;
    if (!target) {
        Element* root = this;
        while (root->GetParent()) root = root->GetParent();
        Element* found = root->FindFirstByName(GetHref());
        // In a deck, a name no element has is a card's.
        if (!found && root->GetKind() == KIND_WML) return SendCopy(EVT_NAVIGATE_URL, ZelString(u"#") + GetHref());
        // Remembering the node saves the next search of the tree; an element without a node leaves
        // null here and is searched for again.
        if (found) target = EditActions().targetNode = found->GetNode();
    }
    if (GetView() && target) GetView()->FocusNode(target);
}

// With an onclick, an enquiry and an ordinary href the question is put twice, and refusing the
// first skips only the command.
int32_t LinkElement::OnTextClick(int32_t zero, int32_t state) {
    if (zero != 0) return 0;
    // What the link sends may replace the page and release this element.
    AddRef();
    if (state == 0) {
        if (GetView() && m_node) GetView()->FocusNode(m_node);
    } else {
        // Cleared before the command goes out, since Stop may set it while SendCopy is still
        // running.
        if (m_actions) m_actions->stopped = false;
        if (!OnClick().IsEmpty() && (Enquiry().IsEmpty() || HostDialog::Ask(GetPage(), Enquiry())))
            SendCopy(EVT_COMMAND, OnClick());
        if (m_actions && m_actions->stopped) {
            // The command led away from this page.
        } else if (m_kind == KIND_LINK_LOCAL) {
            FocusTarget();
        } else if (!GetHref().IsEmpty() && (Enquiry().IsEmpty() || HostDialog::Ask(GetPage(), Enquiry()))) {
            SendCopy(EVT_NAVIGATE_URL, GetHref());
        }
    }
    Release();
    return 0;
}
