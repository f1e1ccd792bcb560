#include "view/TextLabel.h"

#include <algorithm>

#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekKIVFrame.h"
#include "vekstdui/VekUCTextWraper.h"
#include "view/Geometry.h"
#include "view/PressTracker.h"
#include "view/TextClickListener.h"
#include "zelcore/ZelCanvas.h"
#include "zelcore/ZelFont.h"

TextLabel::TextLabel(VekKIVEngine* engine, VekKIVFrame* frame) : VekUCNode(engine, frame) {
    m_mode = kMode3x3;
    if (frame) {
        SetFont(frame->fonts[0].Get());
        m_colour = frame->textColor;
    }
    if (m_font) m_lineHeight = m_font->GetMetrics(-1) + 4;
    if (frame && frame->size.y < VekKIVFrame::kMinHeight) m_lineHeight = frame->size.y;
}

TextLabel* TextLabel::Create(VekKIVEngine* engine, VekKIVFrame* frame) { return new TextLabel(engine, frame); }

void TextLabel::Free() {
    m_font.Reset();
    VekUCNode::Free();
}

void TextLabel::SetFont(ZelFont* font) { m_font.Set(font); }

int32_t TextLabel::SetText(const ZelString& text) {
    m_text = text;
    m_lines.RemoveAll(0);
    if (!m_font) return m_text.GetLength();
    int32_t width = m_size.x;
    // Wrapping is prefix-stable, so one line is all a single-line label needs.
    VekUCTextWraper::WrapTextToLines(m_font.Get(), m_text, m_lines, width, m_multiLine ? INT32_MAX : 1);
    // An empty first line (a first word too long for the width) holds no
    // characters. A block of lines starts without it, and so does a label at
    // the start of its row: no row is wider, so the word starts here, cut as
    // on every later line.
    if (m_lines.GetCount() > 0 && m_lines.GetAt(0)->IsEmpty()) {
        const bool rowStart = m_parent && m_pos.x == 0;
        if (!m_multiLine && rowStart) VekUCTextWraper::WrapTextToLines(m_font.Get(), m_text, m_lines, width, 2);
        if (m_multiLine || rowStart) m_lines.RemoveAt(0, 1);
    }
    if (m_multiLine) {
        int32_t n = m_lines.GetCount();
        if (n == 0) {
            m_text.Clear();
            SetSize(ZelPoint(0, 0));
            return 0;
        }
        const ZelString& last = *m_lines.GetAt(n - 1);
        if (m_font->GetTextSize(last).x < width) {
            m_text = m_text.Left(m_text.GetLength() - last.GetLength());
            m_lines.RemoveAt(--n, 1);
        }
        int64_t height = int64_t(n) * m_lineHeight + int64_t(n - 1) * m_lineGap;
        SetSize(ZelPoint(width, m_text.IsEmpty() ? 0 : SatInt32(height)));
        return m_text.GetLength();
    }
    if (m_lines.GetCount() == 0) {
        m_text.Clear();
        SetSize(ZelPoint(0, m_lineHeight));
        return 0;
    }
    m_text = *m_lines.GetAt(0);
    int32_t shown = width;
    if (m_fitWidth) shown = std::min(width, SatInt32(int64_t(m_font->GetTextSize(m_text).x) + 4));
    SetSize(ZelPoint(shown, m_lineHeight));
    return m_text.GetLength();
}

void TextLabel::Paint() {
    ZelCanvas* canvas = GetCanvas();
    if (!m_visible || !canvas || !m_font) return;
    ZelPoint p;
    ClientToScreen(&p);
    ZelRect rect = RectAt(p, m_size);
    ZelRect clip;
    canvas->GetClip(&clip);
    if (!Overlaps(rect, clip)) return;
    int32_t fontHeight = m_font->GetMetrics(-1);
    int32_t offset = (m_lineHeight - fontHeight) / 2;
    int64_t step = int64_t(m_lineHeight) + m_lineGap;
    // Lines wholly above the clip draw nothing; start at the first that may
    // show.
    int64_t above = int64_t(clip.top) - p.y - offset - fontHeight;
    int32_t first = (step > 0 && above > 0) ? int32_t(std::min<int64_t>(above / step, m_lines.GetCount())) : 0;
    for (int32_t i = first; i < m_lines.GetCount(); ++i) {
        int64_t y = int64_t(p.y) + i * step + offset;
        if (y > clip.bottom) break;
        const ZelString& line = *m_lines.GetAt(i);
        canvas->SetFont(m_font.Get());
        m_font->SetColor(m_engine ? m_engine->ConvertColor(m_colour) : m_colour);
        canvas->DrawText(p.x + 2, int32_t(y), line);
        if (m_underline) {
            ZelPoint size = canvas->GetTextSize(line);
            int32_t ly = int32_t(y) + size.y - 1;
            // The canvas converts the line colour itself.
            canvas->SetLineColor(m_colour);
            canvas->DrawLine(p.x + 2, ly, p.x + 2 + size.x, ly);
        }
    }
}

int32_t TextLabel::HandleMsg(uint32_t msg, intptr_t p1, intptr_t) {
    // The listener may replace the page and free this label's tree; the
    // reference keeps the label until the state is written.
    AddRef();
    PressTracker::Handle(*this, m_pressed, msg, p1, [this](int32_t state) {
        if (m_listener) m_listener->OnTextClick(0, state);
    });
    Release();
    return 0;
}
