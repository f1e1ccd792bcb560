#pragma once
#include <cstdint>

class TestPackage;
class VekKIVEngine;
class VekKIVFrame;
class ZelCanvas;
class ZelFont;
class ZelImage;

// A UI engine on a 32-bit canvas with the bitmap font (6 px advance, 12
// high) and a package of frames, plus a clock the test moves by hand.
class UiWorld {
public:
    explicit UiWorld(int32_t width = 240, int32_t height = 320, int32_t bitsPerPixel = 32);
    ~UiWorld();
    UiWorld(const UiWorld&) = delete;
    UiWorld& operator=(const UiWorld&) = delete;

    // A frame of the kind under key, with the bitmap font in slot 0.
    VekKIVFrame* AddFrame(int32_t key, int32_t kind);
    // The skin the page view looks for: scroll bar 8002 (6 wide), tooltip
    // 8010 with 2-px borders, focus frame 8015 with 1-px cells, text 8011,
    // 8012 and 8013 (pre, h1, h2), the 2-px rule 8004.
    void AddPageSkin();
    // The frames of form fields: buttons 8001 and selects 8008 (40 x 20,
    // padding 4), fields 8005 and text areas 8009 (60 x 20), radio buttons
    // 8006 and check boxes 8007 (10 x 12, a 10 x 10 image in every state).
    void AddFormSkin();
    // A w x h image of one colour (0x00RRGGBB), count 1.
    static ZelImage* SolidImage(int32_t w, int32_t h, uint32_t rgb);

    VekKIVEngine* engine;
    ZelCanvas* canvas;
    ZelFont* font;
    TestPackage* package;

    static uint32_t now;  // the clock's time while a world exists
};
