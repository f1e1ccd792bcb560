/*
 * Builds the skin's frames from fonts and from the pictures of the image source. Parts reach their
 * frames through Frame, which finds a frame by key or makes it, so several parts can fill one
 * frame in separate calls. Order matters in three places: text fonts come before the frames that
 * pick up a font when made, the button's pictures before the list choice that copies them, and the
 * first maker of the focus frame decides whether it holds still pictures or blinking colours.
 */
#include "browser/SkinPackage.h"

#include "browser/BlinkImage.h"
#include "core/host/SkinFrames.h"
#include "vekstdui/VekKIV3x3Item.h"
#include "vekstdui/VekKIVFrame.h"
#include "zelcore/ZelFont.h"
#include "zelcore/ZelRLEImage.h"
#include "zelcore/ZelRawImage.h"
#include "zelcore/ZelRef.h"

// The gaps are filled in a chain: with font0 alone all three ids get font0, while with font1 alone
// id 0 stays missing and ids 1 and 2 get font1.
void SkinPackage::AddTextFonts(ZelFont* font0, ZelFont* font1, ZelFont* font2) {
    if (font0) AddFont(0, font0);
    if (!font1) font1 = font0;
    if (font1) AddFont(1, font1);
    if (!font2) font2 = font1;
    if (font2) AddFont(2, font2);
    const int32_t keys[] = {FRAME_PRE_TEXT, FRAME_H1_TEXT, FRAME_H2_TEXT};
    for (int32_t n = 0; n < 3; ++n) {
        VekKIVFrame* frame = VekKIVFrame::CreateFrame(0);
        // By id: a missing font 0 would move the others up a position.
        for (ZelRef<ZelFont>& slot : frame->fonts) slot.Set(GetFont(uint32_t(n)));
        AddFrame(keys[n], frame);
    }
}

// The kind counts only when the frame is made. A frame already under key is returned as it is, so
// every caller must ask for a key with the same kind.
VekKIVFrame* SkinPackage::Frame(int32_t key, int32_t kind, bool* created) {
    VekKIVFrame* frame = FindFrameByKey(key);
    if (created) *created = !frame;
    if (frame) return frame;
    frame = VekKIVFrame::CreateFrame(kind);
    // By position, unlike AddTextFonts: the first font present will do, even when id 0 is missing.
    // Fonts are set only here, so a font added later does not reach a frame already made.
    if (kind == 4 || kind == 10 || kind == 11)
        for (ZelRef<ZelFont>& slot : frame->fonts) slot.Set(GetFontAt(0));
    AddFrame(key, frame);
    return frame;
}

// An index of 10 takes pictures 10 to 18, so the nine must be consecutive in the image source.
void SkinPackage::SetNineCells(VekKIVFrame* frame, int32_t index) {
    for (int32_t i = 0; i < VekKIV3x3Item::kCells; ++i) frame->items[0]->SetCell(i, GetImageAt(index + i));
}

void SkinPackage::SetSkinImage(int32_t part, int32_t index) {
    // May be null: cells take it as it is, but its size is read only after a test. For parts 21,
    // 23 and 24 it is just the first of nine, and SetNineCells fetches it again.
    ZelImage* image = GetImageAt(index);
    bool created = false;
    switch (part) {
        case 0: {
            VekKIVFrame* rule = Frame(FRAME_RULE, 0, &created);
            if (!created) break;
            for (int32_t cell = 0; cell < 3; ++cell) rule->items[0]->SetCell(cell, image);
            if (image) rule->size = ZelPoint(image->GetWidth(), image->GetHeight());
            break;
        }
        case 1: case 2: case 3: case 4: {
            VekKIVFrame* box = Frame(part <= 2 ? FRAME_CHECK_BOX : FRAME_RADIO, 10);
            // Parts 1 and 3 go to images[1], parts 2 and 4 to images[2]; images[0] is left alone.
            box->images[part <= 2 ? part : part - 2].Set(image);
            // The height follows the picture set last: one 13 high makes the box 15 high.
            if (image) box->size.y = image->GetHeight() + 2;
            break;
        }
        case 5: case 6: case 7:
            Frame(FRAME_FIELD, 11)->items[0]->SetCell(part - 5, image);
            break;
        case 8: case 9: case 10: case 11: case 12: case 13: {
            // The button's first two items (normal, focused) and the
            // progress bar's second, or the button's third and the bar's
            // first.
            const int32_t cell = (part - 8) % 3;
            // Part 9 sets cell 1 of the button's items 0 and 1 and of the bar's item 1; part 12
            // also gives cell 1, but in the button's item 2 and the bar's item 0.
            VekKIVFrame* button = Frame(FRAME_BUTTON, 4);
            VekKIVFrame* bar = Frame(FRAME_PROGRESS, 4);
            if (part <= 10) {
                button->items[0]->SetCell(cell, image);
                button->items[1]->SetCell(cell, image);
                bar->items[1]->SetCell(cell, image);
            } else {
                button->items[2]->SetCell(cell, image);
                bar->items[0]->SetCell(cell, image);
            }
            break;
        }
        case 15: case 16: case 17: case 18: case 19: case 20: {
            // Track (15, 20, 19) and thumb (16, 17, 18): top, middle, bottom.
            const int32_t item = part >= 16 && part <= 18 ? 1 : 0;
            // Cells count row by row, so 0, 3 and 6 are the first column. Part 17 goes to item 1,
            // cell 3, and part 19 to item 0, cell 6.
            const int32_t cell = part == 15 || part == 16 ? 0 : part == 20 || part == 17 ? 3 : 6;
            Frame(FRAME_VSCROLL, 5)->items[item]->SetCell(cell, image);
            break;
        }
        case 21:
            SetNineCells(Frame(FRAME_TEXT_AREA, 11), index);
            break;
        case 22: {
            VekKIVFrame* select = Frame(FRAME_SELECT, 4);
            // Only looked up, so that no empty button is made on the way. The cells are copied as
            // they stand now: parts 8 and 9 set later do not reach the list choice.
            VekKIVFrame* button = FindFrameByKey(FRAME_BUTTON);
            for (int32_t item : {0, 2}) {
                if (button)
                    for (int32_t cell : {0, 1}) select->items[item]->SetCell(cell, button->items[0]->GetCell(cell));
                select->items[item]->SetCell(2, image);
            }
            break;
        }
        case 23: {
            VekKIVFrame* focus = Frame(FRAME_FOCUS_OVER, 0, &created);
            // A focus frame that AddFocusStep made first keeps its blink images; the pictures are
            // then ignored.
            if (!created) break;
            focus->mode = 2;
            SetNineCells(focus, index);
            break;
        }
        case 24:
            SetNineCells(Frame(FRAME_TOOLTIP, 11), index);
            break;
        default:
            break;
    }
}

// Each call gives every blink cell one more image, so the cells keep the same number of steps and
// change colour together.
void SkinPackage::AddFocusStep(const ZelRawImage& canvas, uint32_t colour) {
    bool created = false;
    VekKIVFrame* focus = Frame(FRAME_FOCUS_OVER, 0, &created);
    if (created) {
        focus->mode = 2;
        for (int32_t i = 0; i < VekKIV3x3Item::kCells; ++i)
            focus->items[0]->SetCell(i, ZelRef<BlinkImage>::Adopt(BlinkImage::Create()).Get());
    }
    const int32_t format = canvas.GetPixelFormat();
    // One pixel image serves all eight border cells; only cell 4, the centre, gets the open image
    // instead.
    ZelRef<ZelRawImage> pixel = ZelRef<ZelRawImage>::Adopt(ZelRawImage::Create());
    pixel->Reset(1, 1, format);
    pixel->FillRect(0, 0, 0, 0, colour);
    // The centre stays open: one skipped pixel ends the only row.
    ZelRef<ZelRLEImage> open = ZelRef<ZelRLEImage>::Adopt(ZelRLEImage::Create());
    open->ResetData(1, 1, format, 0, 4);
    for (int32_t i = 0; i < VekKIV3x3Item::kCells; ++i) {
        // A focus frame a part made may hold cells of its own: only blink
        // images take steps.
        if (BlinkImage* cell = dynamic_cast<BlinkImage*>(focus->items[0]->GetCell(i)))
            cell->AddFrame(i == 4 ? static_cast<ZelImage*>(open.Get()) : pixel.Get());
    }
}
