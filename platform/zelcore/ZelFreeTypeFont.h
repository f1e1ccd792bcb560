#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "zelcore/ZelFont.h"

struct FT_SizeRec_;

// An outline font rendered by FreeType at a pixel size, anti-aliased, with
// hinted whole-pixel advances and no kerning. Glyphs and advances are cached
// per code point. The height is the face's ascender minus its descender at
// that size. The fonts of one file are sizes of one face, and all faces
// share one FreeType library; both go with the last font that uses them.
// Fonts are made and used on one thread.
class ZelFreeTypeFont : public ZelFont {
public:
    static constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Null when the file is no font FreeType can read or the size is not in
    // 1 to 512.
    static ZelFreeTypeFont* Create(const char* path, int32_t pixelSize);

    void Free() override;  // closes the face

protected:
    const Glyph& GetGlyph(uint32_t codePoint) override;

private:
    struct Face;
    struct CachedGlyph {
        Glyph glyph;
        std::vector<uint8_t> coverage;
    };

    ZelFreeTypeFont(std::shared_ptr<Face> face, FT_SizeRec_* size, int32_t height, int32_t ascent);
    ~ZelFreeTypeFont() override;
    CachedGlyph& Load(uint32_t codePoint);
    // Lets the size and the face go.
    void Close();

    std::shared_ptr<Face> m_face;
    FT_SizeRec_* m_size;  // this font's size of m_face
    int32_t m_ascent;
    const Glyph* m_ascii[128] = {};  // null until loaded
    std::unordered_map<uint32_t, CachedGlyph> m_glyphs;
};
