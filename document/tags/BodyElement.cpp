#include "document/tags/BodyElement.h"

#include "document/PageContext.h"
#include "document/Markup.h"
#include "view/PageView.h"
#include "zelcore/ZelRect.h"

BodyElement::BodyElement() { m_kind = KIND_BODY; }

Element* BodyElement::Create() { return new BodyElement(); }

int32_t BodyElement::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    // The body's view is the page view: its margins and bar are the page's.
    if (m_view) {
        m_view->SetMargins(ZelRect(GetOwnSize(u"lmargin", 0), GetOwnSize(u"tmargin", 0), GetOwnSize(u"rmargin", 0),
                                   GetOwnSize(u"bmargin", 0)));
    }
    // Set before the content is parsed, so that its text and links take them.
    if (m_page) {
        if (GetOwnColor(u"bgcolor", m_page->pageBackgroundColor) && m_view)
            m_view->SetBackgroundColor(m_page->pageBackgroundColor);
        GetOwnColor(u"text", m_page->pageTextColor);
        GetOwnColor(u"link", m_page->pageLinkColor);
        m_page->lineSpacing = GetOwnSize(u"linespace", m_page->lineSpacing);
    }
    ZelString value;
    if (m_view && GetOwnAttribute(u"scroll", value) == 0) {
        if (value == u"yes") m_view->ShowVScrollBar(1);
        else if (value == u"no") m_view->ShowVScrollBar(0);
    }
    Markup inner = markup;
    GetInnerContent(inner);
    ParseContent(inner);
    return 0;
}
