#pragma once
#include <cstdint>

#include "vekstdui/VekUCNode.h"
#include "zelcore/ZelFont.h"
#include "zelcore/ZelRef.h"
#include "zelcore/ZelString.h"
#include "zelcore/ZelStrings.h"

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
    const ZelString& GetText() const { return m_text; }
    ZelString GetDumpText() const override { return Quoted(m_text); }

    void SetMultiLine(int32_t flag) { m_multiLine = flag ? 1 : 0; }
    void SetFitWidth(int32_t flag) { m_fitWidth = flag ? 1 : 0; }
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

    ZelRef<ZelFont> m_font;
    uint32_t m_colour = 0xFFFFFF;
    ZelString m_text;
    ZelStrings m_lines;
    int32_t m_multiLine = 0;
    int32_t m_fitWidth = 0;
    int32_t m_lineGap = 0;
    int32_t m_underline = 0;
    int32_t m_pressed = 0;
    int32_t m_lineHeight = kDefaultLineHeight;
    TextClickListener* m_listener = nullptr;
};
