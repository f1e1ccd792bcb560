#include "document/tags/TextElement.h"

#include <algorithm>

#include "document/PageContext.h"
#include "core/host/SkinFrames.h"
#include "document/Markup.h"
#include "document/MarkupBuffer.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekKIVFrame.h"
#include "view/FlowRow.h"
#include "view/PageView.h"
#include "view/SharedText.h"
#include "view/TextClickListener.h"
#include "view/TextLabel.h"
#include "zelcore/ZelCanvas.h"
#include "zelcore/ZelPalette.h"
#include "zelcore/ZelTextUtil.h"

// A pre until its tag says it is a heading.
TextElement::TextElement() { m_kind = KIND_PRE; }

Element* TextElement::Create() { return new TextElement(); }

VekUCNode* TextElement::GetNode() { return m_firstLabel; }

TextElement::Look TextElement::LookFromAncestors() {
    Look look;
    PageContext* page = GetPage();
    look.colour = page ? page->pageTextColor : 0;
    bool taken = false;
    ZelString value;
    for (Element* e = GetParent(); e; e = e->GetParent()) {
        int32_t kind = e->GetKind();
        if (kind == KIND_LINK || kind == KIND_LINK_LOCAL) {
            bool acts = e->HasHref() || (e->GetOwnAttribute(u"onclick", value) == 0 && !value.IsEmpty());
            if (!acts) {
                if (!look.anchor) look.anchor = e;
                continue;
            }
            look.link = e;
            if (!taken && page) look.colour = page->pageLinkColor;
            look.underline = e->GetOwnAttribute(u"nounderline", value) == 0 ? 0 : 1;
            break;
        }
        if (kind == KIND_P && !taken && e->GetOwnColor(u"color", look.colour)) taken = true;
    }
    return look;
}

void TextElement::ApplyColorIndex(Look& look) {
    ZelString value;
    if (GetOwnAttribute(u"colorindex", value) != 0) return;
    PageContext* page = GetPage();
    ZelCanvas* canvas = page && page->uiEngine ? page->uiEngine->GetCanvas() : nullptr;
    ZelPalette* palette = canvas ? canvas->GetPal() : nullptr;
    if (!palette || palette->GetCount() == 0) return;
    // Capped at the last entry the palette really has.
    uint32_t last = std::min<uint32_t>(kMaxColorIndex, uint32_t(palette->GetCount() - 1));
    look.colour = palette->GetEntry(int32_t(std::min(ZelTextUtil::Atou(value.GetBuffer()), last)));
}

TextLabel* TextElement::PlaceLabel(const Placing& placing, int32_t multiLine, int32_t fitWidth) {
    TextLabel* label = TextLabel::Create(placing.engine, placing.frame, placing.listener);
    label->SetLineGap(placing.lineGap);
    label->SetUnderline(placing.underline);
    label->SetSize(ZelPoint(-1, label->GetSize().y));
    label->SetMultiLine(multiLine);
    label->SetFitWidth(fitWidth);
    if (placing.view.AddInline(label) != 0) {
        label->Release();
        return nullptr;
    }
    return label;
}

void TextElement::OpenRow(PageView& view, bool breakKind) {
    FlowRow* row = view.NewRow(nullptr);
    if (row && breakKind) row->SetRowKind(FlowRow::kBreak);
}

void TextElement::PlaceText(const Placing& placing, SharedText& text, int32_t from, int32_t n, TextLabel*& second,
                            TextLabel*& third) {
    m_firstLabel = PlaceLabel(placing, 0, 0);
    if (!m_firstLabel) return;
    // A first label that keeps all of it shrinks to its text.
    int32_t kept = m_firstLabel->ShareText(text, from, n, true);
    if (kept >= n) return;
    OpenRow(placing.view, false);
    second = PlaceLabel(placing, 1, 0);
    if (!second) return;
    // The wrapper leaves the spaces of a break at the end of the line they
    // end, so the rest never starts with them; spaces after a line break
    // of preformatted text are its indentation and stay.
    kept += second->ShareText(text, from + kept, n - kept, false);
    if (kept >= n) return;
    OpenRow(placing.view, false);
    third = PlaceLabel(placing, 0, 1);
    if (third) third->ShareText(text, from + kept, n - kept, false);
}

int32_t TextElement::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    Look look = LookFromAncestors();
    GetOwnColor(u"color", look.colour);
    ApplyColorIndex(look);
    PageContext* page = GetPage();
    int32_t lineGap = GetOwnSize(u"linespace", page ? page->lineSpacing : 0);

    Markup tag;
    markup.TagName(false, tag);
    Markup inner = markup;
    GetInnerContent(inner);
    // Only a "[" (of a variable) or an "&" can change the content; without
    // either it is shown where it lies, unless sharing its markup would copy
    // all of that.
    const int16_t kind = tag.Equals("h1") ? KIND_H1 : tag.Equals("h2") ? KIND_H2 : KIND_PRE;
    const MarkupBuffer* buffer = inner.GetBuffer();
    if (buffer && buffer->SharesInPlace() && Markup::Scan(inner.GetData(), 0, inner.GetLength(), '[', '&') < 0) {
        m_kind = kind;
        Show(buffer->GetText(), inner.GetOffset(), inner.GetLength(), look, lineGap);
        return 0;
    }
    ZelString text = inner.ToString();
    ExpandVariables(text);
    DecodeEntities(text);

    m_kind = kind;
    ShowOwn(static_cast<ZelString&&>(text), look, lineGap);
    return 0;
}

TextElement::Look TextElement::StartRun() {
    // "<pre>" + text + "</pre>" would give the start tag "pre", which holds
    // no attribute, and the text itself as the content (the content ends at
    // the last "</"), whatever the text holds.
    SetBareTagText("pre", 3);
    Look look = LookFromAncestors();
    m_kind = KIND_PRE;
    return look;
}

void TextElement::ParseRun(SharedText& text, int32_t from, int32_t n) {
    const Look look = StartRun();
    PageContext* page = GetPage();
    const int32_t lineGap = page ? page->lineSpacing : 0;
    // Only a "[" (of a variable) or an "&" can change a run here; most hold
    // neither and are shown where they lie.
    const char* t = text.GetData() + from;
    if (Markup::Scan(t, 0, n, '[', '&') < 0) {
        Show(text, from, n, look, lineGap);
        return;
    }
    ZelString own = ZelString::FromNarrow(t, n);
    ExpandVariables(own);
    DecodeEntities(own);
    ShowOwn(static_cast<ZelString&&>(own), look, lineGap);
}

void TextElement::ParseRun(ZelString&& text) {
    const Look look = StartRun();
    ExpandVariables(text);
    DecodeEntities(text);
    PageContext* page = GetPage();
    ShowOwn(static_cast<ZelString&&>(text), look, page ? page->lineSpacing : 0);
}

void TextElement::ShowOwn(ZelString&& text, const Look& look, int32_t lineGap) {
    // Decoded texts are mostly short: they go to a store that many share,
    // one after the other, and a long one has a text of its own.
    static constexpr int32_t kStoreBytes = 1 << 16;
    static ZelRef<SharedText> store;
    ZelRef<SharedText> shown;
    int32_t from = 0;
    if (text.GetLength() <= kStoreBytes / 16) {
        from = store ? store->Add(text.GetBuffer(), text.GetLength()) : -1;
        if (from < 0) {
            store = ZelRef<SharedText>::Adopt(SharedText::CreateStore(kStoreBytes));
            from = store->Add(text.GetBuffer(), text.GetLength());
        }
        shown = store;
    } else {
        shown = ZelRef<SharedText>::Adopt(SharedText::Create(text));
    }
    text.Clear();
    // What was added lies at the end.
    const int32_t bytes = shown->GetLength() - from;
    Show(*shown, from, bytes, look, lineGap);
}

void TextElement::Show(SharedText& text, int32_t from, int32_t n, const Look& look, int32_t lineGap) {
    int32_t frameKey = m_kind == KIND_H1 ? FRAME_H1_TEXT : m_kind == KIND_H2 ? FRAME_H2_TEXT : FRAME_PRE_TEXT;
    const bool heading = m_kind != KIND_PRE;
    PageView* view = GetView();
    PageContext* page = GetPage();
    if (!view || !page) return;
    if (heading) OpenRow(*view, true);

    VekKIVEngine* engine = page->uiEngine.Get();
    VekKIVFrame* frame = engine ? engine->FindFrameByKey(frameKey) : nullptr;
    if (frame) {
        // Labels take their place and colour from the frame, which keeps the
        // colour for the labels made after them.
        frame->pos = ZelPoint(0, 0);
        frame->textColor = look.colour;
    }
    // Labels inside a link report presses to it from the start.
    TextClickListener* listener = dynamic_cast<TextClickListener*>(look.link);
    TextLabel* second = nullptr;
    TextLabel* third = nullptr;
    const Placing placing{*view, engine, frame, listener, lineGap, look.underline};
    PlaceText(placing, text, from, n, second, third);

    if (m_firstLabel && look.link) {
        look.link->SetNode(m_firstLabel);
        // A block that kept no line shows nothing of the link: no focus
        // frame is drawn around it.
        bool emptyBlock = second && second->GetText().empty();
        view->AddFocusEntry(m_firstLabel, this, emptyBlock ? nullptr : second, third);
    } else if (m_firstLabel && look.anchor) {
        look.anchor->SetNode(m_firstLabel);
    }
    if (heading) OpenRow(*view, true);
}
