#pragma once
#include <cstdint>

#include "document/Element.h"
#include "view/PanelClickListener.h"
#include "view/TextClickListener.h"

// The element of "a": its text runs (and a leading image's panel) report
// presses to it. A press focuses the link; a release sends its onclick as
// a command and follows its href, each after the enquiry question when it
// has one. A "#name" href moves the focus to the element of that name and
// sends nothing; in a deck without such an element it shows the card of
// that id.
class LinkElement : public Element, public TextClickListener, public PanelClickListener {
public:
    static Element* Create();

    void Releasei() override { delete this; }
    int32_t ParseTag(const Markup& markup) override;
    // A navigation stops the page first: what the link was about to do next
    // belongs to a page that is going.
    void Stop() override;
    VekUCNode* GetNode() override { return m_node; }
    void SetNode(VekUCNode* node) override { m_node = node; }

    int32_t OnTextClick(int32_t zero, int32_t state) override;
    int32_t OnPanelClick(int32_t zero, int32_t state) override { return OnTextClick(zero, state); }

private:
    LinkElement();
    ~LinkElement() override;
    // Sends code with a copy of text: the root fills the "$" references of
    // what it is given, and the field must keep them for the next time.
    void SendCopy(uint32_t code, const ZelString& text);
    void FocusTarget();
    const ZelString& OnClick() const;
    const ZelString& Enquiry() const;

    // What few links have: an onclick command and an enquiry question, and
    // the node a "#name" link found. Only a command can stop the page
    // before the link goes on, so whether it did is kept here too.
    struct Actions {
        ZelString onclick;
        ZelString enquiry;
        VekUCNode* targetNode = nullptr;  // the page view's node tree owns it
        bool stopped = false;
    };
    Actions& EditActions();

    // Null until one of them is set; a kept block of the element's.
    ZelCompactPtr<Actions, Element> m_actions;
    ZelCompactPtr<VekUCNode> m_node;  // the page view's node tree owns it
};
