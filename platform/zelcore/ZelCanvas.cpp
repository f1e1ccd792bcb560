#include "zelcore/ZelCanvas.h"

#include "zelcore/ZelFont.h"
#include "zelcore/ZelString.h"

ZelCanvas* ZelCanvas::Create() { return new ZelCanvas(); }
void ZelCanvas::Free() {
    SetFont(nullptr);
    ZelRawImage::Free();
}
void ZelCanvas::SetFont(ZelFont* font) {
    if (font) font->AddRef();
    ZelFont* old = m_font;
    m_font = font;
    if (old) old->Release();
}
ZelPoint ZelCanvas::GetTextSize(const ZelString& text) { return m_font ? m_font->GetTextSize(text) : ZelPoint(); }
int32_t ZelCanvas::DrawText(int32_t, int32_t, const ZelString&) { return m_font ? 0 : -1; }
int32_t ZelCanvas::DrawLine(int32_t, int32_t, int32_t, int32_t) { return 0; }
