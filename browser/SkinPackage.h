#pragma once
#include <cstdint>

#include "vekstdui/VekKIVResourcePackage.h"

class VekKIVFrame;
class ZelFont;
class ZelRawImage;

// The control's own skin: the fonts and frames it makes itself, the frames
// the host's skin images fill and the host's image source.
class SkinPackage final : public VekKIVResourcePackage {
public:
    static SkinPackage* Create() { return new SkinPackage(); }

    // Fonts 0 to 2, a missing one taking the one before it, and the frames
    // of "pre", "h1" and "h2" text that use them.
    void AddTextFonts(ZelFont* font0, ZelFont* font1, ZelFont* font2);
    // The image source's picture at index (and the ones after it, for
    // frames of nine cells) goes into the frame of part: rules 0, check
    // boxes 1-2, radio buttons 3-4, fields 5-7, buttons and progress bars
    // 8-13, the scroll bar 15-20, text areas 21, list choices 22, the focus
    // frame 23 and the page frame 24. The frames of parts 0 and 23 take
    // their pictures only when they are made.
    void SetSkinImage(int32_t part, int32_t index);
    // One more colour of the blinking focus frame (a pixel value of
    // canvas's format): its border shows the colours in turn.
    void AddFocusStep(const ZelRawImage& canvas, uint32_t colour);

private:
    SkinPackage() = default;
    ~SkinPackage() override = default;

    // The frame under key, made of kind when missing (created tells which).
    VekKIVFrame* Frame(int32_t key, int32_t kind, bool* created = nullptr);
    // Nine pictures from index on into the cells of the frame's item.
    void SetNineCells(VekKIVFrame* frame, int32_t index);
};
