#pragma once
#include <cstdint>

#include "document/Element.h"

class SharedText;
class TextClickListener;
class PageView;
class TextLabel;
class VekKIVEngine;
class VekKIVFrame;

// The element of pre, h1 and h2, and of every run of page text. Its content
// is shown literally over up to three labels: the rest of the current row,
// the full lines below it, and a last partial line that what follows
// continues after. Inside a link the text takes the link colour, is one
// focus entry and reports presses to the link.
class TextElement final : public Element {
public:
    // The largest palette index "colorindex" may name.
    static constexpr uint32_t kMaxColorIndex = 255;

    static Element* Create();

    void Releasei() override { delete this; }
    int32_t ParseTag(const Markup& markup) override;
    // For a new element: what ParseTag does with "<pre>" + the n units of
    // text from unit from on + "</pre>", without building and reading that
    // markup. The labels show the text where it lies unless it needs
    // expanding or decoding.
    void ParseRun(SharedText& text, int32_t from, int32_t n);
    // The same for a text of the element's own, whose storage its labels
    // share.
    void ParseRun(ZelString&& text);
    // The first label, or null.
    VekUCNode* GetNode() override;

private:
    TextElement();
    ~TextElement() override = default;

    // What the ancestors give the text: its colour, and the link it belongs
    // to (null outside links). An anchor that leads nowhere (no href, no
    // onclick) is passed over, but the text is still its node, so that a
    // fragment can scroll to it.
    struct Look {
        uint32_t colour = 0;
        int32_t underline = 0;
        Element* link = nullptr;
        Element* anchor = nullptr;
    };
    Look LookFromAncestors();
    // The canvas's palette entry for "colorindex", when the canvas has one.
    void ApplyColorIndex(Look& look);
    // Where and how a run's labels are made.
    struct Placing {
        PageView& view;
        VekKIVEngine* engine;
        VekKIVFrame* frame;
        TextClickListener* listener;
        int32_t lineGap;
        int32_t underline;
    };
    // A label from the frame, stretched over the rest of the row and placed
    // there; null when the row refuses it.
    TextLabel* PlaceLabel(const Placing& placing, int32_t multiLine, int32_t fitWidth);
    // Lays the n units of text from unit from on out over the labels, which
    // share text; returns the second and third labels.
    void PlaceText(const Placing& placing, SharedText& text, int32_t from, int32_t n, TextLabel*& second,
                   TextLabel*& third);
    // What a run is given before its text is read: the tag "pre", its kind
    // and the look from the ancestors.
    Look StartRun();
    // Shows the n units of text from unit from on, of the element's kind
    // with the look: the rows and labels, and the link's focus entry.
    void Show(SharedText& text, int32_t from, int32_t n, const Look& look, int32_t lineGap);
    // Shows a text of the element's own, which its labels share.
    void ShowOwn(ZelString&& text, const Look& look, int32_t lineGap);
    // A new row of the view; rows before and after a heading are of the
    // break kind.
    static void OpenRow(PageView& view, bool breakKind);

    ZelCompactPtr<TextLabel> m_firstLabel;  // the page view's node tree owns it
};
