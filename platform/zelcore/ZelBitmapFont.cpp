/*
 * Ignores the code point: the advance is fixed and one static glyph is shared.
 */
#include "zelcore/ZelBitmapFont.h"

ZelBitmapFont* ZelBitmapFont::Create() { return new ZelBitmapFont(); }
int32_t ZelBitmapFont::GetAdvance(uint32_t) { return kAdvance; }
const ZelFont::Glyph& ZelBitmapFont::GetGlyph(uint32_t) {
    static Glyph g;
    return g;
}
