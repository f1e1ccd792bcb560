#pragma once
#include <cstdint>

#include "zelcore/ZelFont.h"
#include "zelcore/ZelPoint.h"
#include "zelcore/ZelRawImage.h"
#include "zelcore/ZelRef.h"

class ZelString;

// The drawing surface of the UI: a raw image (32-bit by default; 16 and 8
// work too) with a selected font and a line colour. Text and lines are
// clipped to the clip rectangle like every other drawing.
//
// Colours: FillRect and the font colour take pixel values of the canvas's
// format (GetRealColor makes one from 0x00RRGGBB); SetLineColor takes
// 0x00RRGGBB and converts it when drawing, so lines keep their colour on 16-
// and 8-bit canvases as well.
class ZelCanvas : public ZelRawImage {
public:
    static ZelCanvas* Create();  // count 1, empty; Reset gives it pixels

    void Free() override;  // releases the font

    // Holds a reference to font (null allowed), releases the old one.
    void SetFont(ZelFont* font);
    ZelFont* GetFont() const { return m_font.Get(); }  // borrowed
    // The size of text in the selected font; (0, 0) without one.
    ZelPoint GetTextSize(const ZelString& text);
    // Draws text with the top-left of its box at (x, y) in the font's colour.
    // 0, or -1 without a font.
    int32_t DrawText(int32_t x, int32_t y, const ZelString& text);

    void SetLineColor(uint32_t rgb) { m_lineColour = rgb; }
    uint32_t GetLineColor() const { return m_lineColour; }
    // Both end points included.
    int32_t DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

protected:
    ZelCanvas() = default;
    ~ZelCanvas() override = default;

private:
    ZelRef<ZelFont> m_font;
    uint32_t m_lineColour = 0;
};
