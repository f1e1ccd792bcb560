#include "zelcore/ZelFont.h"

#include "zelcore/ZelString.h"

void ZelFont::Releasei() { delete this; }
int32_t ZelFont::SaveToStream(ZelStream*) { return -1; }
int32_t ZelFont::LoadFmStream(ZelStream*) { return -1; }
ZelPoint ZelFont::GetTextSize(const ZelString& text) { return GetTextSize(text.GetBuffer(), text.GetLength()); }
ZelPoint ZelFont::GetTextSize(const char16_t*, int32_t) { return ZelPoint(0, m_height); }
int32_t ZelFont::GetMetrics(int32_t which) { return which == -1 ? m_height : 0; }
int32_t ZelFont::DrawText(ZelRawImage*, int32_t, int32_t, const char16_t*, int32_t) { return 0; }
uint32_t ZelFont::NextCodePoint(const char16_t* text, int32_t, int32_t& i) { return text[i++]; }
