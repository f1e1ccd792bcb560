#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "zelcore/ZelBitmapFont.h"
#include "zelcore/ZelFreeTypeFont.h"
#include "zelcore/ZelPalette.h"
#include "zelcore/ZelString.h"

namespace {

using Rows = std::vector<std::string>;

// The canvas as text: '#' where the pixel equals ink, '.' elsewhere.
Rows Picture(ZelRawImage* canvas, uint32_t ink) {
    Rows rows;
    for (int32_t y = 0; y < canvas->GetHeight(); ++y) {
        std::string row;
        for (int32_t x = 0; x < canvas->GetWidth(); ++x) row += canvas->GetPixel(x, y) == ink ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// The picture with everything outside the inclusive rectangle blanked.
Rows Masked(Rows rows, ZelRect r) {
    for (int32_t y = 0; y < int32_t(rows.size()); ++y)
        for (int32_t x = 0; x < int32_t(rows[size_t(y)].size()); ++x)
            if (x < r.left || x > r.right || y < r.top || y > r.bottom) rows[size_t(y)][size_t(x)] = '.';
    return rows;
}

const Rows kAg = {
    "............",  //
    "............",  //
    ".###........",  // cap line at row 2
    "#...#.......",  //
    "#...#..####.",  // x-height
    "#####.#...#.",  //
    "#...#.#...#.",  //
    "#...#.#...#.",  //
    "#...#..####.",  // baseline at row 8
    "..........#.",  // the descender of g
    ".......###..",  //
    "............",  //
};

TEST(BitmapFont, MeasuresFixedAdvances) {
    Held<ZelBitmapFont> font(ZelBitmapFont::Create());
    struct Case {
        std::u16string text;
        int32_t width;
    };
    const Case cases[] = {
        {u"", 0},          {u"abc", 18},         {u"a b", 18},
        {u"\U0001F600", 6},  // a surrogate pair is one character
        {u"\xD800x", 12},  // a lone surrogate is a character of its own
        {u"a\nb\r\t", 12},  // controls take no room
        {u"\x00e9\x4e2d", 12},
    };
    for (const Case& c : cases) {
        ZelPoint size = font->GetTextSize(ZelString(c.text.c_str(), int32_t(c.text.size())));
        EXPECT_EQ(size, ZelPoint(c.width, 12)) << c.width;
    }
    EXPECT_EQ(font->GetMetrics(-1), 12);
    EXPECT_EQ(font->GetMetrics(0), 0);
    EXPECT_EQ(font->GetAdvance('\n'), 0);
    font->SetColor(0x123);
    EXPECT_EQ(font->GetState(), 0x123u);
    font->SetState(7);
    EXPECT_EQ(font->GetColor(), 7u);
}

TEST(Canvas, DrawsBitmapTextPixelExactInsideTheClipOnly) {
    for (int32_t format : {32, 16, 8}) {
        SCOPED_TRACE(format);
        Held<ZelCanvas> canvas = Canvas(12, 12, format, 0);
        Held<ZelBitmapFont> font(ZelBitmapFont::Create());
        font->SetColor(canvas->GetRealColor(0xFFFFFF));
        canvas->SetFont(font.get());
        EXPECT_EQ(canvas->GetTextSize(u"Ag"), ZelPoint(12, 12));
        EXPECT_EQ(canvas->DrawText(0, 0, u"Ag"), 0);
        EXPECT_EQ(Picture(canvas.get(), canvas->GetRealColor(0xFFFFFF)), kAg);

        canvas->FillRect(0, 0, 11, 11, 0);
        ZelRect clip(2, 3, 7, 6);
        canvas->SetClip(clip);
        canvas->DrawText(0, 0, u"Ag");
        EXPECT_EQ(Picture(canvas.get(), canvas->GetRealColor(0xFFFFFF)), Masked(kAg, clip));
    }
}

TEST(Canvas, TextOffTheCanvasDrawsNothingAndNoFontMeansNoText) {
    Held<ZelCanvas> canvas = Canvas(12, 12, 32, 0);
    EXPECT_EQ(canvas->GetTextSize(u"Ag"), ZelPoint(0, 0));
    EXPECT_EQ(canvas->DrawText(0, 0, u"Ag"), -1);
    Held<ZelBitmapFont> font(ZelBitmapFont::Create());
    font->SetColor(0xFFFFFF);
    canvas->SetFont(font.get());
    EXPECT_EQ(font->GetRefCount(), 2);
    EXPECT_EQ(canvas->GetFont(), font.get());
    for (ZelPoint at : {ZelPoint(-36, 0), ZelPoint(12, 0), ZelPoint(0, -12), ZelPoint(0, 12),
                        ZelPoint(INT32_MAX - 3, 0), ZelPoint(INT32_MIN, INT32_MIN)})
        canvas->DrawText(at.x, at.y, u"AgAgAg");
    EXPECT_EQ(Picture(canvas.get(), 0xFFFFFF), Picture(Canvas(12, 12, 32, 0).get(), 0xFFFFFF));
    canvas->SetFont(nullptr);
    EXPECT_EQ(font->GetRefCount(), 1);
}

TEST(Canvas, LinesIncludeBothEndsAndStayInTheClip) {
    Held<ZelCanvas> canvas = Canvas(8, 4, 32, 0);
    canvas->SetLineColor(0xFFFFFF);
    canvas->DrawLine(6, 0, 0, 2);  // shallow, drawn right to left
    canvas->DrawLine(7, 3, 7, 1);  // vertical
    canvas->DrawLine(2, 3, 4, 3);  // horizontal
    EXPECT_EQ(Picture(canvas.get(), 0xFFFFFF), (Rows{".....##.", "..###..#", "##.....#", "..###..#"}));

    // A line far longer than the canvas walks only the clipped part and draws
    // exactly the pixels of the same line inside the clip.
    Held<ZelCanvas> whole = Canvas(8, 4, 32, 0);
    whole->SetLineColor(0xFFFFFF);
    whole->DrawLine(-3, -1, 9, 5);
    Held<ZelCanvas> clipped = Canvas(8, 4, 32, 0);
    clipped->SetLineColor(0xFFFFFF);
    ZelRect clip(2, 1, 5, 2);
    clipped->SetClip(clip);
    clipped->DrawLine(-3, -1, 9, 5);
    EXPECT_EQ(Picture(clipped.get(), 0xFFFFFF), Masked(Picture(whole.get(), 0xFFFFFF), clip));
    clipped->SetClip(ZelRect(0, 0, 7, 3));
    clipped->DrawLine(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    EXPECT_EQ(clipped->GetPixel(2, 2), 0xFFFFFFu);
}

// A palette canvas: colours given as 0x00RRGGBB become the nearest index,
// pixel values are indices, and text is never blended.
TEST(Canvas, PaletteCanvasRules) {
    Held<ZelCanvas> canvas = Canvas(40, 20, 8, 0);
    Held<ZelPalette> palette(ZelPalette::Create());
    palette->Realloc(256);
    const uint32_t entries[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x0000FF};
    for (int i = 0; i < 4; ++i) palette->GetEntries()[i] = entries[i];
    canvas->SetPal(palette.get());
    EXPECT_EQ(canvas->GetRealColor(0xF01010), 2u);
    EXPECT_EQ(canvas->GetRealColor(0x0000C0), 3u);
    canvas->FillRect(0, 0, 0, 0, 0xFFFFFFFF);
    EXPECT_EQ(canvas->GetPixel(0, 0), 255u);  // a pixel value, truncated to the index
    canvas->SetLineColor(0x0000FF);
    canvas->DrawLine(0, 19, 39, 19);
    EXPECT_EQ(canvas->GetPixel(20, 19), 3u);

    Held<ZelFreeTypeFont> font(ZelFreeTypeFont::Create(ZelFreeTypeFont::kDejaVuSans, 14));
    ASSERT_TRUE(font);
    font->SetColor(canvas->GetRealColor(0xFFFFFF));
    canvas->SetFont(font.get());
    canvas->DrawText(1, 1, u"Wave");
    int inked = 0;
    for (int32_t y = 0; y < 19; ++y)
        for (int32_t x = 1; x < 40; ++x) {
            uint32_t p = canvas->GetPixel(x, y);
            ASSERT_TRUE(p == 0 || p == 1) << x << "," << y << " holds " << p;
            inked += p == 1;
        }
    EXPECT_GT(inked, 20);

    // On a true-colour canvas the same text has blended edges.
    Held<ZelCanvas> rgb = Canvas(40, 20, 32, 0);
    font->SetColor(0xFFFFFF);
    rgb->SetFont(font.get());
    rgb->DrawText(1, 1, u"Wave");
    bool blended = false;
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            uint32_t p = rgb->GetPixel(x, y);
            blended |= p != 0 && p != 0xFFFFFF && (p & 0xFF) == (p >> 16 & 0xFF);
        }
    EXPECT_TRUE(blended);
}

TEST(Canvas, SixteenBitCanvasConvertsLineColours) {
    Held<ZelCanvas> canvas = Canvas(4, 1, 16, 0);
    canvas->SetLineColor(0xFF0000);
    canvas->DrawLine(0, 0, 3, 0);
    EXPECT_EQ(canvas->GetPixel(3, 0), 0xF800u);
    EXPECT_EQ(canvas->GetRealColor(0x00FF00), 0x07E0u);
}

// Fonts of one file are sizes of one face: each draws as it does alone,
// whichever loaded a glyph last and whichever goes first.
TEST(FreeTypeFont, SizesOfOneFileDrawAsIfAlone) {
    auto draw = [](ZelFreeTypeFont* font) {
        Held<ZelCanvas> canvas = Canvas(80, 30, 32, 0);
        font->SetColor(0xFFFFFF);
        font->DrawText(canvas.get(), 2, 2, u"Wave jg\x00e9", 8);
        return Picture(canvas.get(), 0xFFFFFF);
    };
    Rows alone[2];
    for (int i = 0; i < 2; ++i) {
        Held<ZelFreeTypeFont> font(ZelFreeTypeFont::Create(ZelFreeTypeFont::kDejaVuSans, i == 0 ? 12 : 18));
        ASSERT_TRUE(font);
        alone[i] = draw(font.get());
    }
    EXPECT_NE(alone[0], alone[1]);
    Held<ZelFreeTypeFont> small(ZelFreeTypeFont::Create(ZelFreeTypeFont::kDejaVuSans, 12));
    Held<ZelFreeTypeFont> large(ZelFreeTypeFont::Create(ZelFreeTypeFont::kDejaVuSans, 18));
    ASSERT_TRUE(small && large);
    EXPECT_EQ(draw(large.get()), alone[1]);
    EXPECT_EQ(draw(small.get()), alone[0]);
    small.reset();
    Held<ZelFreeTypeFont> again(ZelFreeTypeFont::Create(ZelFreeTypeFont::kDejaVuSans, 12));
    ASSERT_TRUE(again);
    EXPECT_EQ(draw(again.get()), alone[0]);
    again.reset();
    large->Free();  // a freed font draws nothing, and its face may go
    EXPECT_EQ(draw(large.get()), Rows(30, std::string(80, '.')));
}

TEST(FreeTypeFont, WidthIsTheSumOfAdvances) {
    EXPECT_EQ(ZelFreeTypeFont::Create("/nonexistent/font.ttf", 14), nullptr);
    EXPECT_EQ(ZelFreeTypeFont::Create(ZelFreeTypeFont::kDejaVuSans, 0), nullptr);
    Held<ZelFreeTypeFont> font(ZelFreeTypeFont::Create(ZelFreeTypeFont::kDejaVuSans, 16));
    ASSERT_TRUE(font);
    int32_t height = font->GetMetrics(-1);
    EXPECT_GE(height, 16);
    EXPECT_LE(height, 22);
    const std::u16string text = u"AVAToday, j\x00e9 \x4e2d\U0001D11E\xE000\n.";
    int32_t sum = 0;
    for (size_t n = 1; n <= text.size(); ++n) {
        ZelPoint prefix = font->GetTextSize(text.c_str(), int32_t(n));
        EXPECT_EQ(prefix.y, height);
        char16_t last = text[n - 1];
        if (last >= 0xD800 && last <= 0xDBFF) continue;  // half a pair: measured with its other half
        uint32_t cp = last;
        if (last >= 0xDC00 && last <= 0xDFFF) cp = 0x10000 + ((uint32_t(text[n - 2]) - 0xD800) << 10) + (last - 0xDC00);
        sum += font->GetAdvance(cp);
        EXPECT_EQ(prefix.x, sum) << "prefix of " << n;
    }
    EXPECT_GT(font->GetAdvance(0xE000), 0);  // a character the face lacks still takes room
    EXPECT_GT(font->GetAdvance('W'), font->GetAdvance('i'));
    // A freed font has no glyphs left, so nothing it measured before stays.
    Held<ZelFreeTypeFont> freed(ZelFreeTypeFont::Create(ZelFreeTypeFont::kDejaVuSans, 16));
    EXPECT_GT(freed->GetAdvance('W'), 0);
    freed->Free();
    EXPECT_EQ(freed->GetAdvance('W'), 0);
    EXPECT_EQ(freed->GetTextSize(u"Wi").x, 0);

    // Drawn pixels stay near the measured box.
    Held<ZelCanvas> canvas = Canvas(200, 40, 32, 0);
    font->SetColor(0xFFFFFF);
    int32_t width = font->DrawText(canvas.get(), 10, 5, u"Today, j\x00e9", 9);
    EXPECT_EQ(width, font->GetTextSize(u"Today, j\x00e9").x);
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 200; ++x)
            if (canvas->GetPixel(x, y) != 0) {
                ASSERT_GE(x, 10 - 2);
                ASSERT_LE(x, 10 + width + 2);
                ASSERT_GE(y, 5);
                ASSERT_LT(y, 5 + height);
            }
}

}  // namespace
