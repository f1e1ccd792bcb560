#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "vekstdui/VekUCNode.h"
#include "zelcore/ZelFont.h"
#include "zelcore/ZelRef.h"
#include "zelcore/ZelString.h"

class TextClickListener;

// A run of page text in one font and colour: one line, or a block of full
// lines, wrapped to the label's width; optionally underlined and
// clickable. SetText tells the caller how much of the text the label took.
class TextLabel : public VekUCNode {
public:
    static constexpr int32_t kDefaultLineHeight = 16;

    static TextLabel* Create(VekKIVEngine* engine, VekKIVFrame* frame);

    void Free() override;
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
    // The same, taking the storage of text (which is left empty) when the
    // label keeps all of it; text is unchanged otherwise.
    int32_t TakeText(ZelString& text);
    const ZelString& GetText() const { return m_text; }
    ZelString GetDumpText() const override { return Quoted(m_text); }

    void SetMultiLine(int32_t flag) { m_multiLine = flag ? 1 : 0; }
    void SetFitWidth(int32_t flag) { m_fitWidth = flag ? 1 : 0; }
    // Turns fit width on and shrinks a single-line label to the text it
    // holds, as SetText would with fit width on, without wrapping again.
    void FitToText();
    void SetLineGap(int32_t pixels) { m_lineGap = pixels; }
    void SetUnderline(int32_t flag) { m_underline = flag ? 1 : 0; }
    void SetClickListener(TextClickListener* listener) { m_listener = listener; }
    // Holds a reference on the font (null allowed) and releases the old.
    void SetFont(ZelFont* font);
    ZelFont* GetFont() const { return m_font.Get(); }
    void SetColor(uint32_t rgb) { m_colour = rgb; }
    uint32_t GetColor() const { return m_colour; }
    int32_t GetUnderline() const { return m_underline; }
    TextClickListener* GetClickListener() const { return m_listener; }
    int32_t GetLineHeight() const { return m_lineHeight; }

private:
    TextLabel(VekKIVEngine* engine, VekKIVFrame* frame);
    ~TextLabel() override = default;

    // Wraps the n units at text to the width and sets the lines and the
    // size; returns how many units the label keeps. The text is the
    // caller's to keep.
    int32_t Place(const char16_t* text, int32_t n);
    // The n units at text, or no storage at all when n is 0.
    void KeepText(const char16_t* text, int32_t n);
    // Keeps the lines that end at ends.
    void KeepLines(const std::vector<int32_t>& ends);
    int32_t GetLineCount() const;
    // Where line i starts in the text; line i ends where line i + 1 starts,
    // and the start of the line past the last is the text's end.
    int32_t GetLineStart(int32_t i) const;

    ZelRef<ZelFont> m_font;
    // The lines are consecutive parts of the text, so they are kept as
    // where they start: null for a label of one line or none, else the
    // number of lines after the first, then the start of each of them.
    std::unique_ptr<int32_t[]> m_starts;
    ZelString m_text;
    TextClickListener* m_listener = nullptr;
    uint32_t m_colour = 0xFFFFFF;
    int32_t m_lineGap = 0;
    int32_t m_lineHeight = kDefaultLineHeight;
    bool m_multiLine : 1 = false;
    bool m_fitWidth : 1 = false;
    bool m_underline : 1 = false;
    bool m_pressed : 1 = false;
    bool m_oneLine : 1 = false;  // without m_starts: one line (perhaps empty), or none
};
