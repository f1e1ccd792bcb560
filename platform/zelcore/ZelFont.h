#pragma once
#include <cstdint>

#include "zelcore/ZelIoObject.h"
#include "zelcore/ZelPoint.h"

class ZelRawImage;
class ZelString;

// A counted font that measures and draws UTF-16 text by itself. It never
// kerns: the width of a text is the sum of its characters' advances, so a
// prefix can be measured incrementally. A surrogate pair is one character;
// control characters below U+0020 (line breaks among them) have no advance
// and draw nothing.
//
// The colour is a pixel value of the target's format (the canvas's device
// colour); it is the whole of the font's state.
class ZelFont : public ZelIoObject {
public:
    // A rendered character: coverage bytes (0 to 255, width x height, row
    // after row) placed at (left, top) from the top-left of the text box.
    struct Glyph {
        int32_t advance = 0;
        int32_t left = 0;
        int32_t top = 0;
        int32_t width = 0;
        int32_t height = 0;
        const uint8_t* coverage = nullptr;
    };

    void Free() override {}
    void Releasei() override;
    int32_t SaveToStream(ZelStream* stream) override;  // fonts have no stream form: -1
    int32_t LoadFmStream(ZelStream* stream) override;  // -1

    // (sum of advances, font height).
    ZelPoint GetTextSize(const ZelString& text);
    ZelPoint GetTextSize(const char16_t* text, int32_t n);
    // -1: the font height, the height of every text box. Other values: 0.
    virtual int32_t GetMetrics(int32_t which);
    // The advance of one character (a code point); cheap after its first use,
    // and a table look-up for Latin-1.
    int32_t GetAdvance(uint32_t codePoint) {
        if (codePoint < kTabled && m_advances[codePoint] != kUnmeasured) return m_advances[codePoint];
        return MeasureAdvance(codePoint);
    }

    void SetColor(uint32_t colour) { m_colour = colour; }
    uint32_t GetColor() const { return m_colour; }
    uint32_t GetState() const { return m_colour; }
    void SetState(uint32_t state) { m_colour = state; }

    // Draws text with the top-left of its box at (x, y) in the font colour,
    // inside target's clip. Partial coverage blends with the target's pixels;
    // on a palette target a pixel is either set (coverage of half or more) or
    // left. Returns the text width.
    int32_t DrawText(ZelRawImage* target, int32_t x, int32_t y, const char16_t* text, int32_t n);

protected:
    explicit ZelFont(int32_t height) : m_height(height) { ForgetAdvances(); }
    ~ZelFont() override = default;

    // The glyph of a printable code point, valid while the font lives.
    virtual const Glyph& GetGlyph(uint32_t codePoint) = 0;
    // For a font whose glyphs change: the advances are measured again.
    void ForgetAdvances();

    int32_t m_height;
    uint32_t m_colour = 0;

private:
    static constexpr uint32_t kTabled = 256;
    static constexpr int32_t kUnmeasured = INT32_MIN;
    int32_t MeasureAdvance(uint32_t codePoint);

    int32_t m_advances[kTabled];  // kUnmeasured until first asked for
};
