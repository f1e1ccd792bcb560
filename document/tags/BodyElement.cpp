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
    if (PageView* view = GetView()) {
        view->SetMargins(ZelRect(GetOwnSize(u"lmargin", 0), GetOwnSize(u"tmargin", 0), GetOwnSize(u"rmargin", 0),
                                 GetOwnSize(u"bmargin", 0)));
    }
    // Set before the content is parsed, so that its text and links take them.
    if (GetPage()) {
        if (GetOwnColor(u"bgcolor", GetPage()->pageBackgroundColor) && GetView())
            GetView()->SetBackgroundColor(GetPage()->pageBackgroundColor);
        GetOwnColor(u"text", GetPage()->pageTextColor);
        GetOwnColor(u"link", GetPage()->pageLinkColor);
        GetPage()->lineSpacing = GetOwnSize(u"linespace", GetPage()->lineSpacing);
    }
    ZelString value;
    if (GetView() && GetOwnAttribute(u"scroll", value) == 0) {
        if (value == u"yes") GetView()->ShowVScrollBar(1);
        else if (value == u"no") GetView()->ShowVScrollBar(0);
    }
    Markup inner = markup;
    GetInnerContent(inner);
    ParseContent(inner);
    return 0;
}
