#pragma once
#include <cstdint>

#include "zelcore/ZelFont.h"

// The built-in fixed-advance font: every character advances 6 pixels and
// every text box is 12 high, so layouts measured with it are exact. Printable
// ASCII has 5 x 7 glyphs (descenders drop 2 rows); any other character draws
// as a box; controls advance 0.
class ZelBitmapFont : public ZelFont {
public:
    static constexpr int32_t kAdvance = 6;
    static constexpr int32_t kHeight = 12;

    static ZelBitmapFont* Create();  // count 1, colour 0

protected:
    const Glyph& GetGlyph(uint32_t codePoint) override;

private:
    ZelBitmapFont() : ZelFont(kHeight) {}
};
