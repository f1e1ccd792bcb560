#include "zelcore/ZelFreeTypeFont.h"

struct ZelFreeTypeFont::Face {};

ZelFreeTypeFont::ZelFreeTypeFont(std::unique_ptr<Face> face, int32_t height, int32_t ascent)
    : ZelFont(height), m_face(std::move(face)), m_ascent(ascent), m_asciiAdvance{} {}
ZelFreeTypeFont::~ZelFreeTypeFont() = default;
ZelFreeTypeFont* ZelFreeTypeFont::Create(const char*, int32_t) { return nullptr; }
void ZelFreeTypeFont::Free() {}
int32_t ZelFreeTypeFont::GetAdvance(uint32_t) { return 0; }
const ZelFont::Glyph& ZelFreeTypeFont::GetGlyph(uint32_t) { return m_empty; }
