#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "vekstdui/VekUCNode.h"
#include "zelcore/ZelFont.h"
#include "zelcore/ZelString.h"

class SharedText;
template <typename Record>
class ZelSideTable;
class TextClickListener;

// A run of page text in one font and colour: one line, or a block of full
// lines, wrapped to the label's width; optionally underlined and
// clickable. SetText tells the caller how much of the text the label took.
class TextLabel : public VekUCNode {
public:
    static constexpr int32_t kDefaultLineHeight = 16;

    // Clicks go to listener (null allowed) until SetClickListener.
    static TextLabel* Create(VekKIVEngine* engine, VekKIVFrame* frame, TextClickListener* listener = nullptr);

    void Releasei() override { delete this; }
    void Paint() override;
    // Select key and pen press/release; always 0, so others see the
    // message too.
    int32_t HandleMsg(uint32_t msg, intptr_t p1, intptr_t p2) override;

    // Wraps text to the current width; returns how many of its characters
    // the label keeps. A multi-line label keeps its full lines only and
    // leaves a narrower last line to the caller; a single-line label keeps
    // the first line. A first word too long for the width is left to the
    // caller, but for a label at the start of its row, where it is cut.
    int32_t SetText(const ZelString& text);
    // The same for the n units at text; the label copies only what it keeps.
    int32_t SetText(const char16_t* text, int32_t n);
    // The same for the n bytes of text from byte from on, which the label
    // shows where they lie: it holds text instead of copying what it keeps.
    // With fitWhole, a label that keeps all of it turns fit width on as
    // well, as if it had been on (a label that keeps part stays as wide as
    // it is).
    int32_t ShareText(SharedText& text, int32_t from, int32_t n, bool fitWhole);
    // The text shown, narrow (ZelNarrowText).
    std::string_view GetText() const;
    ZelString GetDumpText() const override;

    void SetMultiLine(int32_t flag) { SetBit(kMultiLine, flag != 0); }
    void SetFitWidth(int32_t flag) { SetBit(kFitWidth, flag != 0); }
    void SetLineGap(int32_t pixels);
    void SetUnderline(int32_t flag) { SetBit(kUnderline, flag != 0); }
    void SetClickListener(TextClickListener* listener);
    // Holds a reference on the font (null allowed) and releases the old.
    void SetFont(ZelFont* font);
    ZelFont* GetFont() const;
    void SetColor(uint32_t rgb);
    uint32_t GetColor() const;
    int32_t GetUnderline() const { return Bit(kUnderline); }
    TextClickListener* GetClickListener() const;
    int32_t GetLineHeight() const;

private:
    TextLabel(VekKIVEngine* engine, VekKIVFrame* frame, TextClickListener* listener);
    ~TextLabel() override;

    // The bits of m_derivedBits.
    static constexpr uint8_t kMultiLine = 1;
    static constexpr uint8_t kFitWidth = 2;
    static constexpr uint8_t kUnderline = 4;
    static constexpr uint8_t kPressed = 8;
    static constexpr uint8_t kOneLine = 16;  // without line starts: one line (perhaps empty), or none
    static constexpr uint8_t kHasStarts = 32;  // has line starts in s_lineStarts
    bool Bit(uint8_t bit) const { return (m_derivedBits & bit) != 0; }
    void SetBit(uint8_t bit, bool on) { m_derivedBits = on ? uint8_t(m_derivedBits | bit) : uint8_t(m_derivedBits & ~bit); }

    // What the labels of a text run, and mostly of a page, have in common:
    // the font, colour and line measures, few on a page.
    struct Look;
    // A look with a click listener: one for each link of a page, and one
    // for its plain text. Both are shared by the labels that agree on all
    // of one, and a label holds a count on its style and on its look.
    struct Style;
    const Look& GetLook() const;
    // The label's look with one field changed by change.
    template <typename Change>
    void Restyle(Change change);
    // Makes the label's style that of the look of that number, on which the
    // label has taken a count, and listener; lets go of the old style.
    void SetStyle(uint32_t look, TextClickListener* listener);
    // Lets go of the label's style and of its look.
    void DropStyle();

    // Wraps the n bytes at text to the width and sets the lines and the
    // size; returns how many bytes the label keeps. The text is the
    // caller's to keep. fitWhole as for ShareText.
    int32_t Place(const char* text, int32_t n, bool fitWhole);
    // The n bytes of text from byte from on, or nothing at all when n is 0.
    void KeepText(SharedText* text, int32_t from, int32_t n);
    // Keeps the lines that end at ends.
    void KeepLines(const std::vector<int32_t>& ends);
    // The lines are consecutive parts of the text, so they are kept as
    // where they start: nothing for a label of one line or none, else the
    // number of lines after the first, then the start of each of them. Few
    // labels have more than one line: the starts are kept beside the labels.
    // The table is made with the first label of several lines and goes
    // with the last, so that nothing of it outlives the labels when the
    // library is unloaded.
    using Starts = std::unique_ptr<int32_t[]>;
    static ZelSideTable<Starts>* s_lineStarts;
    // The label's starts, or null.
    const int32_t* GetStarts() const;
    void DropStarts();
    int32_t GetLineCount(const int32_t* starts) const;
    // Where line i starts in the text; line i ends where line i + 1 starts,
    // and the start of the line past the last is the text's end.
    int32_t GetLineStart(const int32_t* starts, int32_t i) const;

    // The style's and the text's numbers (Style's, SharedText's): four
    // bytes each where pointers take eight, for the many labels of a page.
    uint32_t m_style = 0;
    // The text shown: Length() bytes of the text numbered m_source (which
    // the label holds a count on; 0 for none) from From() on. A label is a
    // leaf, and keeps the two in the node's leaf words.
    uint32_t m_source = 0;
    int32_t From() const { return m_leafWord0; }
    int32_t Length() const { return m_leafWord1; }
};
