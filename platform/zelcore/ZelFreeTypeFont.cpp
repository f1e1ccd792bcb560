/*
 * Renders glyphs through FreeType and caches them per code point for the base class to measure and
 * draw. Create finds or opens the shared face and adds a size of its own to it; GetGlyph serves
 * the cache and calls Load on a miss. Several fonts can share one face, so a font's size must be
 * activated before the face is used for it.
 */
#include "zelcore/ZelFreeTypeFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <map>
#include <string>

namespace {

// One FreeType library for every font; it goes with the last face.
struct Library {
    FT_Library library = nullptr;
    ~Library() {
        if (library) FT_Done_FreeType(library);
    }
};

std::shared_ptr<Library> SharedLibrary() {
    // Held weakly, so this variable does not keep the library alive; the faces do.
    static std::weak_ptr<Library> shared;
    if (std::shared_ptr<Library> library = shared.lock()) return library;
    auto library = std::make_shared<Library>();
    if (FT_Init_FreeType(&library->library) != 0) return nullptr;
    shared = library;
    return library;
}

}  // namespace

// A font file opened once: the fonts made from it are sizes of this face.
struct ZelFreeTypeFont::Face {
    // The destructor's body closes the face before this member is released, so the library
    // outlives its face.
    std::shared_ptr<Library> library;
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
    }

    static std::shared_ptr<Face> Open(const char* path) {
        static std::map<std::string, std::weak_ptr<Face>> open;
        std::weak_ptr<Face>& entry = open[path];
        if (std::shared_ptr<Face> face = entry.lock()) return face;
        auto face = std::make_shared<Face>();
        face->library = SharedLibrary();
        if (!face->library || FT_New_Face(face->library->library, path, 0, &face->face) != 0 ||
            !FT_IS_SCALABLE(face->face)) {
            // The look-up above added an entry for this path; it is dropped so that failed paths
            // do not pile up.
            open.erase(path);
            return nullptr;
        }
        entry = face;
        return face;
    }
};

ZelFreeTypeFont::ZelFreeTypeFont(std::shared_ptr<Face> face, FT_SizeRec_* size, int32_t height, int32_t ascent)
    : ZelFont(height), m_face(std::move(face)), m_size(size), m_ascent(ascent) {}

ZelFreeTypeFont::~ZelFreeTypeFont() { Close(); }

ZelFreeTypeFont* ZelFreeTypeFont::Create(const char* path, int32_t pixelSize) {
    if (!path || pixelSize < 1 || pixelSize > 512) return nullptr;
    std::shared_ptr<Face> face = Face::Open(path);
    FT_Size size = nullptr;
    if (!face || FT_New_Size(face->face, &size) != 0) return nullptr;
    // FT_Set_Pixel_Sizes changes the face's active size, so the new one is activated first;
    // otherwise another font's size would be altered.
    if (FT_Activate_Size(size) != 0 || FT_Set_Pixel_Sizes(face->face, 0, FT_UInt(pixelSize)) != 0) {
        FT_Done_Size(size);
        return nullptr;
    }
    const FT_Size_Metrics& m = size->metrics;
    // The metrics are in 64ths of a pixel and are rounded up: an ascender of 950 gives 15, a
    // descender of -200 gives 4, and the height is 19.
    int32_t ascent = int32_t((m.ascender + 63) >> 6);
    int32_t descent = int32_t((-m.descender + 63) >> 6);
    return new ZelFreeTypeFont(std::move(face), size, ascent + descent, ascent);
}

void ZelFreeTypeFont::Free() {
    // These point into m_glyphs and must be cleared along with it.
    for (const Glyph*& g : m_ascii) g = nullptr;
    m_glyphs.clear();
    ForgetAdvances();
    Close();
}

void ZelFreeTypeFont::Close() {
    // The size belongs to the face, so it goes first: releasing the last reference closes the
    // face.
    if (m_size) FT_Done_Size(m_size);
    m_size = nullptr;
    m_face.reset();
}

const ZelFont::Glyph& ZelFreeTypeFont::GetGlyph(uint32_t codePoint) {
    if (codePoint < 128 && m_ascii[codePoint]) return *m_ascii[codePoint];
    auto it = m_glyphs.find(codePoint);
    const Glyph& g = it != m_glyphs.end() ? it->second.glyph : Load(codePoint).glyph;
    // The pointer stays good as the cache grows, since an unordered_map does not move its elements
    // when it rehashes.
    if (codePoint < 128) m_ascii[codePoint] = &g;
    return g;
}

ZelFreeTypeFont::CachedGlyph& ZelFreeTypeFont::Load(uint32_t codePoint) {
    // The entry is made before loading, so a character that fails stays cached as an empty glyph
    // with no advance and is not tried again.
    CachedGlyph& cached = m_glyphs[codePoint];
    if (!m_face || FT_Activate_Size(m_size) != 0) return cached;
    FT_Face face = m_face->face;
    // A character the face lacks draws its missing-glyph box (index 0).
    FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0 &&
        (index == 0 || FT_Load_Glyph(face, 0, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0))
        return cached;
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    Glyph& g = cached.glyph;
    // Rounds 64ths to the nearest whole pixel: 600 becomes 9.
    g.advance = int32_t((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    // FreeType counts bitmap_top upwards from the baseline, while top counts down from the text
    // box: ascent 15 and bitmap_top 11 give 4.
    g.top = m_ascent - slot->bitmap_top;
    g.width = int32_t(bitmap.width);
    g.height = int32_t(bitmap.rows);
    cached.coverage.resize(size_t(g.width) * size_t(g.height));
    // A mono bitmap packs eight pixels to a byte, highest bit first: column 10 is bit 5 of byte 1.
    // Its bits become coverage 0 or 255.
    bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    for (int32_t r = 0; r < g.height; ++r) {
        // A negative pitch stores the rows bottom-up.
        ptrdiff_t step = bitmap.pitch < 0 ? -ptrdiff_t(bitmap.pitch) : ptrdiff_t(bitmap.pitch);
        const uint8_t* row = bitmap.buffer + (bitmap.pitch < 0 ? g.height - 1 - r : r) * step;
        for (int32_t c = 0; c < g.width; ++c)
            cached.coverage[size_t(r) * size_t(g.width) + size_t(c)] =
                mono ? ((row[c >> 3] >> (7 - (c & 7))) & 1 ? 255 : 0) : row[c];
    }
    g.coverage = cached.coverage.data();
    return cached;
}
