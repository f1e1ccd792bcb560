#include "host/HostPackage.h"

#include "core/host/SkinFrames.h"
#include "vekstdui/VekKIV3x3Item.h"
#include "vekstdui/VekKIVFrame.h"
#include "zelcore/ZelBitmapFont.h"
#include "zelcore/ZelFreeTypeFont.h"
#include "zelcore/ZelRawImage.h"

namespace {

// A w x h image of one colour (0x00RRGGBB).
ZelRef<ZelImage> Solid(int32_t w, int32_t h, uint32_t rgb) {
    ZelRawImage* image = ZelRawImage::Create();
    image->Reset(w, h, 32);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) image->SetPixel(x, y, rgb);
    return ZelRef<ZelImage>::Adopt(image);
}

// A box: a border of width pixels around a centre; a centre of -1 is left
// open (the frame draws over what lies beneath).
void Box(const ZelRef<VekKIV3x3Item>& item, int32_t width, uint32_t border, int64_t centre) {
    ZelRef<ZelImage> edge = Solid(width, width, border);
    for (int32_t i = 0; i < VekKIV3x3Item::kCells; ++i)
        if (i != 4) item->SetCell(i, edge.Get());
    if (centre < 0) return;
    item->SetCell(4, Solid(1, 1, uint32_t(centre)).Get());
}

}  // namespace

HostPackage* HostPackage::Create(bool fixedFont, std::string& error) {
    HostPackage* package = new HostPackage();
    if (fixedFont) {
        ZelRef<ZelFont> font = ZelRef<ZelFont>::Adopt(ZelBitmapFont::Create());
        for (int32_t id = 0; id < 3; ++id) package->AddFont(id, font.Get());
    } else {
        int32_t id = 0;
        for (int32_t size : {kTextSize, kH1Size, kH2Size}) {
            ZelFont* font = ZelFreeTypeFont::Create(ZelFreeTypeFont::kDejaVuSans, size);
            if (!font) {
                error = std::string("cannot load the font ") + ZelFreeTypeFont::kDejaVuSans;
                package->Release();
                return nullptr;
            }
            package->AddFont(id++, ZelRef<ZelFont>::Adopt(font).Get());
        }
    }
    package->MakeFrames();
    return package;
}

VekKIVFrame* HostPackage::AddFrame(int32_t key, int32_t kind, int32_t font) {
    VekKIVFrame* frame = VekKIVFrame::CreateFrame(kind);
    for (ZelRef<ZelFont>& slot : frame->fonts) slot.Set(GetFont(uint32_t(font)));
    VekKIVResourcePackage::AddFrame(key, frame);
    return frame;
}
void HostPackage::MakeFrames() {
    const uint32_t kGrey = 0x808080, kLight = 0xE0E0E0, kWhite = 0xFFFFFF, kFocus = 0xC02020;
    // Push buttons, select buttons and progress bars: one box per state.
    for (int32_t key : {FRAME_BUTTON, FRAME_SELECT, FRAME_PROGRESS}) {
        VekKIVFrame* f = AddFrame(key, 4, 0);
        f->size.y = 20;
        f->padding = ZelRect(4, 2, 4, 2);
        Box(f->items[0], 1, kGrey, kLight);
        Box(f->items[1], 1, kFocus, kLight);
        Box(f->items[2], 1, kGrey, kGrey);
    }
    // Scroll bars: the track, then the thumb.
    for (int32_t key : {FRAME_VSCROLL, FRAME_HSCROLL}) {
        VekKIVFrame* f = AddFrame(key, 5, 0);
        f->size = ZelPoint(6, 6);
        Box(f->items[0], 1, kLight, kLight);
        Box(f->items[1], 1, kGrey, kGrey);
    }
    VekKIVFrame* rule = AddFrame(FRAME_RULE, 0, 0);
    rule->size.y = 2;
    rule->mode = 2;
    Box(rule->items[0], 1, kGrey, kGrey);
    // Fields, text areas and the tooltip: a bordered box.
    for (int32_t key : {FRAME_FIELD, FRAME_TEXT_AREA, FRAME_TOOLTIP}) {
        VekKIVFrame* f = AddFrame(key, 11, 0);
        Box(f->items[0], 1, kGrey, key == FRAME_TOOLTIP ? 0xFFFFE0 : kWhite);
    }
    // Radio buttons and check boxes, by state: off, on, then both disabled.
    for (int32_t key : {FRAME_RADIO, FRAME_CHECK_BOX}) {
        VekKIVFrame* f = AddFrame(key, 10, 0);
        f->images[0] = f->images[2] = Solid(10, 10, kLight);
        f->images[1] = f->images[3] = Solid(10, 10, kGrey);
        f->vAlign = 1;
        f->size.y = 12;
    }
    // The focus frame over the focused entry, and a faint one under it.
    VekKIVFrame* over = AddFrame(FRAME_FOCUS_OVER, 0, 0);
    over->mode = 2;
    Box(over->items[0], 1, kFocus, -1);
    VekKIVFrame* under = AddFrame(FRAME_FOCUS_UNDER, 0, 0);
    under->mode = 2;
    under->items[0]->SetCell(4, Solid(1, 1, 0xFFF0C0).Get());
}
