/*
 * Builds paragraphs and line breaks out of the page view's rows. ParseTag picks the branch by tag
 * name, and each branch ends by opening a new row, so that what follows starts on its own line.
 */
#include "document/tags/ParagraphElement.h"

#include "document/Markup.h"
#include "vekstdui/VekKIVLayout.h"
#include "view/FlowRow.h"
#include "view/PageView.h"

Element* ParagraphElement::Create() { return new ParagraphElement(); }

int32_t ParagraphElement::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    Markup name;
    markup.TagName(false, name);
    if (name.Equals("p")) ParseParagraph(markup);
    else if (name.Equals("br")) ParseBreak();
    return 0;
}

void ParagraphElement::ParseParagraph(const Markup& markup) {
    m_kind = KIND_P;
    PageView* view = GetView();
    // Taken before the content is parsed, because the alignment loop later starts from this row;
    // without a view it stays null and the loop does nothing.
    FlowRow* first = view ? view->NewRow(nullptr) : nullptr;
    if (first) first->SetRowKind(FlowRow::kParagraph);
    VekKIVLayout layout;
    layout.vAlign = 1;
    ZelString align;
    GetOwnAttribute(u"align", align);
    if (align == u"right") layout.hAlign = 1;
    else if (align == u"center") layout.hAlign = 2;
    Markup inner = markup;
    GetInnerContent(inner);
    ParseContent(inner);
    // The rows the content opened follow the first one.
    for (VekUCNode* row = first; row; row = row->GetNext())
        if (auto* flow = dynamic_cast<FlowRow*>(row)) flow->SetLayout(layout);
    if (GetView()) GetView()->NewRow(nullptr);
}

void ParagraphElement::ParseBreak() {
    m_kind = KIND_BR;
    PageView* view = GetView();
    if (!view) return;
    // The gap's row may be refused, yet the new row below is still opened.
    if (FlowRow* row = view->LineBreak(kBreakGap)) row->SetRowKind(FlowRow::kBreak);
    view->NewRow(nullptr);
}
