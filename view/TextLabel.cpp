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

int32_t TextLabel::SetText(const ZelString& text) { return SetText(text.GetBuffer(), text.GetLength()); }

int32_t TextLabel::SetText(const char16_t* text, int32_t n) {
    const int32_t kept = Place(text, n);
    KeepText(text, kept);
    return kept;
}

int32_t TextLabel::TakeText(ZelString& text) {
    const char16_t* s = text.GetBuffer();
    const int32_t n = text.GetLength();
    const int32_t kept = Place(s, n);
    // Storage with room to spare is not worth keeping: copy it.
    if (kept == n && n > 0 && text.GetCapacity() == text.GetCount()) m_text = static_cast<ZelString&&>(text);
    else KeepText(s, kept);
    return kept;
}

int32_t TextLabel::Place(const char16_t* text, int32_t n) {
    m_starts.reset();
    m_oneLine = false;
    if (!m_font) return n;
    // Reused from label to label: wrapping allocates nothing once it has
    // grown.
    static thread_local std::vector<int32_t> ends;
    const int32_t width = m_size.x;
    // Wrapping is prefix-stable, so one line is all a single-line label needs.
    VekUCTextWraper::WrapTextToEnds(m_font.Get(), text, n, ends, width, m_multiLine ? INT32_MAX : 1);
    // An empty first line (a first word too long for the width) holds no
    // characters. A block of lines starts without it, and so does a label at
    // the start of its row: no row is wider, so the word starts here, cut as
    // on every later line.
    if (!ends.empty() && ends[0] == 0) {
        const bool rowStart = m_parent && m_pos.x == 0;
        if (!m_multiLine && rowStart) VekUCTextWraper::WrapTextToEnds(m_font.Get(), text, n, ends, width, 2);
        if (m_multiLine || rowStart) ends.erase(ends.begin());
    }
    if (m_multiLine) {
        if (ends.empty()) {
            SetSize(ZelPoint(0, 0));
            return 0;
        }
        const int32_t lastStart = ends.size() > 1 ? ends[ends.size() - 2] : 0;
        if (m_font->GetTextSize(text + lastStart, ends.back() - lastStart).x < width) ends.pop_back();
        const int32_t kept = ends.empty() ? 0 : ends.back();
        KeepLines(ends);
        const int64_t lines = int64_t(ends.size());
        int64_t height = lines * m_lineHeight + (lines - 1) * m_lineGap;
        SetSize(ZelPoint(width, kept == 0 ? 0 : SatInt32(height)));
        return kept;
    }
    if (ends.empty()) {
        SetSize(ZelPoint(0, m_lineHeight));
        return 0;
    }
    KeepLines(ends);
    int32_t shown = width;
    if (m_fitWidth) shown = std::min(width, SatInt32(int64_t(m_font->GetTextSize(text, ends[0]).x) + 4));
    SetSize(ZelPoint(shown, m_lineHeight));
    return ends[0];
}

void TextLabel::FitToText() {
    m_fitWidth = true;
    if (!m_font || m_multiLine || GetLineCount() == 0) return;
    SetSize(ZelPoint(std::min(m_size.x, SatInt32(int64_t(m_font->GetTextSize(m_text).x) + 4)), m_lineHeight));
}

void TextLabel::KeepText(const char16_t* text, int32_t n) {
    if (n > 0) m_text.AssignN(n, text);
    else m_text.Clear();
}

void TextLabel::KeepLines(const std::vector<int32_t>& ends) {
    const size_t count = ends.size();
    m_oneLine = count == 1;
    if (count < 2) return;
    m_starts = std::make_unique<int32_t[]>(count);
    m_starts[0] = int32_t(count - 1);
    for (size_t i = 1; i < count; ++i) m_starts[i] = ends[i - 1];
}

int32_t TextLabel::GetLineCount() const { return m_starts ? m_starts[0] + 1 : (m_oneLine ? 1 : 0); }

int32_t TextLabel::GetLineStart(int32_t i) const {
    if (i == 0) return 0;
    return i < GetLineCount() ? m_starts[size_t(i)] : m_text.GetLength();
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
    const int32_t count = GetLineCount();
    int32_t first = (step > 0 && above > 0) ? int32_t(std::min<int64_t>(above / step, count)) : 0;
    for (int32_t i = first; i < count; ++i) {
        int64_t y = int64_t(p.y) + i * step + offset;
        if (y > clip.bottom) break;
        const int32_t start = GetLineStart(i);
        const char16_t* line = m_text.GetBuffer() + start;
        const int32_t length = GetLineStart(i + 1) - start;
        canvas->SetFont(m_font.Get());
        m_font->SetColor(m_engine ? m_engine->ConvertColor(m_colour) : m_colour);
        // The canvas's font is the label's: draw and measure the line where
        // it lies in the text.
        m_font->DrawText(canvas, p.x + 2, int32_t(y), line, length);
        if (m_underline) {
            ZelPoint size = m_font->GetTextSize(line, length);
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
    int32_t pressed = m_pressed;
    PressTracker::Handle(*this, pressed, msg, p1, [this](int32_t state) {
        if (m_listener) m_listener->OnTextClick(0, state);
    });
    m_pressed = pressed != 0;
    Release();
    return 0;
}
