#pragma once
#include <cstdint>

#include "document/Element.h"

// The root of an HTML page: it makes the page view and shows it, parses the
// page into it, scrolls to the fragment, restores the saved focus, and
// relays the page's events to the browser control, filling "$" references
// in the URLs that links send on the way.
class HtmlElement : public Element {
public:
    static Element* Create();

    // Destroys the element tree, then closes the view's form (which the
    // elements may still touch while they go).
    void Free() override;
    void Releasei() override { delete this; }
    // The page view.
    VekUCNode* GetNode() override;
    // Takes the whole page text.
    int32_t ParseTag(const Markup& markup) override;
    void Stop() override {}
    int32_t SendEvent(uint32_t code, void* arg) override;

private:
    HtmlElement();
    ~HtmlElement() override = default;

    // The view made, styled, shown and placed as the control asks.
    void MakeView();
    void ShowFragment();
    // Each "$name" (or "$(name:conversion)") up to the next "&" becomes the
    // URL-encoded value of the page's first element of that name, or
    // nothing; inserted values are not searched again.
    void FillReferences(ZelString& url);
};
