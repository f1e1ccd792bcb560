#pragma once
#include <cstdint>

class VekKIV3x3Item;
class ZelCanvas;
class ZelImage;

// Draws a 3x3 skin item over (x, y, w, h): the corner columns and rows keep
// the item's border widths, edges and centre stretch between them (never
// below 0). An item with only its top row fills the whole height with it.
// Missing cells are skipped; nothing is drawn for w or h of 0 or less.
void kivDraw3x3(ZelCanvas* canvas, const VekKIV3x3Item* item, int32_t x, int32_t y, int32_t w, int32_t h);

// Draws the top-left w x h region of image at (x, y), unscaled.
void kivDrawImage(ZelCanvas* canvas, ZelImage* image, int32_t x, int32_t y, int32_t w, int32_t h);
