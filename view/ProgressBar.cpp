/*
 * Draws a skinned bar filled in proportion to a position within a maximum, with a caption or
 * percentage centred on it. Items, fonts and colours sit in parallel slots that Paint picks by the
 * enabled state. Update passes each tick to the progress source, if there is one.
 */
#include "view/ProgressBar.h"

#include <algorithm>

#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekKIVFrame.h"
#include "vekstdui/kivDraw.h"
#include "view/ProgressSource.h"
#include "zelcore/ZelCanvas.h"

namespace {
bool ValidIndex(int32_t index) { return index >= 0 && index < ProgressBar::kSlots; }
}  // namespace

ProgressBar::ProgressBar(VekKIVEngine* engine, VekKIVFrame* frame) : VekUCNode(engine, frame) {
    // Without a frame the slots keep their defaults, and Paint leaves out whatever item or font is
    // missing.
    if (!frame) return;
    for (int32_t i = 0; i < kSlots; ++i) {
        m_items[i] = frame->items[i];
        m_fonts[i] = frame->fonts[i];
        m_colours[i] = frame->captionColors[i];
    }
}

ProgressBar* ProgressBar::Create(VekKIVEngine* engine, VekKIVFrame* frame) { return new ProgressBar(engine, frame); }

void ProgressBar::Free() {
    for (int32_t i = 0; i < kSlots; ++i) {
        m_items[i].Reset();
        m_fonts[i].Reset();
    }
    VekUCNode::Free();
}

void ProgressBar::SetColor(int32_t index, uint32_t rgb) {
    if (ValidIndex(index)) m_colours[index] = rgb;
}

uint32_t ProgressBar::GetColor(int32_t index) const { return ValidIndex(index) ? m_colours[index] : 0; }

int32_t ProgressBar::SetSkinItem(int32_t index, VekKIV3x3Item* item) {
    if (!ValidIndex(index)) return -1;
    m_items[index].Set(item);
    return 0;
}

int32_t ProgressBar::SetFont(int32_t index, ZelFont* font) {
    if (!ValidIndex(index)) return -1;
    m_fonts[index].Set(font);
    return 0;
}

VekKIV3x3Item* ProgressBar::GetSkinItem(int32_t index) const {
    return ValidIndex(index) ? m_items[index].Get() : nullptr;
}

ZelFont* ProgressBar::GetFont(int32_t index) const { return ValidIndex(index) ? m_fonts[index].Get() : nullptr; }

// A server may send more than it announced, and the figures may be large:
// the arithmetic is 64-bit and the position stays within the maximum.
int64_t ProgressBar::ClampedPosition() const { return std::clamp<int64_t>(m_position, 0, m_max); }

int32_t ProgressBar::BarWidth(int32_t w) const {
    // This check must come before ClampedPosition, whose range needs a maximum of at least 0, and
    // it keeps the division from zero.
    if (m_max <= 0 || w <= 0) return 0;
    // A width of 200 at position 50 of 80 gives 125.
    return int32_t(int64_t(w) * ClampedPosition() / m_max);
}

ZelString ProgressBar::Text() const {
    if (!m_caption.IsEmpty()) return m_caption;
    if (m_max <= 0) return ZelString();
    // Rounded down, so 2 of 3 shows 66% and 100% waits for the full amount.
    return ZelString(int32_t(ClampedPosition() * 100 / m_max), 1) + u"%";
}

void ProgressBar::Paint() {
    ZelCanvas* canvas = GetCanvas();
    if (!m_visible || !canvas) return;
    ZelPoint p;
    ClientToScreen(&p);
    // Enabled uses slots 0 and 1, disabled 2 and 3: the first is the background, the second the
    // filled part. Font and colour come from the first.
    const int32_t s = m_enabled ? 0 : 2;
    if (m_items[s]) kivDraw3x3(canvas, m_items[s].Get(), p.x, p.y, m_size.x, m_size.y);
    if (m_max > 0 && m_items[s + 1]) kivDraw3x3(canvas, m_items[s + 1].Get(), p.x, p.y, BarWidth(m_size.x), m_size.y);
    ZelFont* font = m_fonts[s].Get();
    if (!font) return;
    ZelString text = Text();
    canvas->SetFont(font);
    ZelPoint size = canvas->GetTextSize(text);
    font->SetColor(GetEngine() ? GetEngine()->ConvertColor(m_colours[s]) : m_colours[s]);
    canvas->DrawText(p.x + (m_size.x - size.x) / 2, p.y + (m_size.y - size.y) / 2, text);
}

int32_t ProgressBar::Update() {
    // The source may release the bar during its call.
    AddRef();
    int32_t result = m_source ? m_source->UpdateProgress() : 0;
    Release();
    return result;
}
