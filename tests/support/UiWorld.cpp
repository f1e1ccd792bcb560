/*
 * Builds a small engine, canvas, font and package for UI tests and fills the package with frames
 * drawn in plain colours. The constructor hands canvas and package to the engine and points the
 * clock at the static now, which tests move by hand; the destructor removes the clock before it
 * releases the four objects. The skin methods make their frames through AddFrame, so these start
 * with the bitmap font in slot 0.
 */
#include "support/UiWorld.h"

#include "support/TestPackage.h"
#include "vekstdui/VekKIV3x3Item.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekKIVFrame.h"
#include "zelcore/ZelOSUtil.h"
#include "zelcore/ZelBitmapFont.h"
#include "zelcore/ZelCanvas.h"

uint32_t UiWorld::now = 0;

UiWorld::UiWorld(int32_t width, int32_t height, int32_t bitsPerPixel)
    : engine(VekKIVEngine::Create()), canvas(ZelCanvas::Create()), font(ZelBitmapFont::Create()), package(TestPackage::Create()) {
    canvas->Reset(width, height, bitsPerPixel);
    engine->SetCanvas(canvas);
    engine->AddPackage(package);
    // The time is static and outlives a world, so it is set back here and a test does not start
    // from an earlier test's time.
    now = 100000;
    ZelOSUtil::SetClock([] { return uint64_t(now); });
}

UiWorld::~UiWorld() {
    ZelOSUtil::SetClock(nullptr);
    package->Release();
    engine->Release();
    canvas->Release();
    font->Release();
}

VekKIVFrame* UiWorld::AddFrame(int32_t key, int32_t kind) {
    VekKIVFrame* frame = VekKIVFrame::CreateFrame(kind);
    frame->fonts[0].Set(font);
    return package->AddFrame(key, frame);
}

void UiWorld::AddFormSkin() {
    for (int32_t key : {8001, 8008}) {
        VekKIVFrame* button = AddFrame(key, 4);
        button->size = ZelPoint(40, 20);
        button->padding = ZelRect(4, 2, 4, 2);
    }
    for (int32_t key : {8005, 8009}) AddFrame(key, 11)->size = ZelPoint(60, 20);
    for (int32_t key : {8006, 8007}) {
        VekKIVFrame* box = AddFrame(key, 10);
        box->size = ZelPoint(10, 12);
        // Each slot gets an image of its own. Adopt takes the count of 1 that SolidImage hands
        // out, so nothing is released here.
        for (int32_t i = 0; i < VekKIVFrame::kSlots; ++i) box->images[i] = ZelRef<ZelImage>::Adopt(SolidImage(10, 10, 0x808080));
    }
}

ZelImage* UiWorld::SolidImage(int32_t w, int32_t h, uint32_t rgb) {
    ZelRawImage* image = ZelRawImage::Create();
    image->Reset(w, h, 32);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) image->SetPixel(x, y, rgb);
    }
    return image;
}

void UiWorld::AddPageSkin() {
    VekKIVFrame* bar = AddFrame(8002, 5);
    bar->size = ZelPoint(6, 6);
    for (int32_t key : {8011, 8012, 8013}) AddFrame(key, 0);
    VekKIVFrame* tip = AddFrame(8010, 11);
    VekKIVFrame* focus = AddFrame(8015, 0);
    ZelImage* border = SolidImage(2, 2, 0x202020);
    ZelImage* dot = SolidImage(1, 1, 0xFF0000);
    for (int32_t i = 0; i < VekKIV3x3Item::kCells; ++i) {
        tip->items[0]->SetCell(i, border);
        // Cell 4 is the centre; without it the focus frame is a bare border and does not cover
        // what it surrounds.
        if (i != 4) focus->items[0]->SetCell(i, dot);
    }
    // One image serves several cells, so the creation count is dropped only after the last
    // SetCell.
    border->Release();
    dot->Release();
    // The rule of hr: a grey bar 2 px high.
    VekKIVFrame* rule = AddFrame(8004, 0);
    rule->size = ZelPoint(8, 2);
    ZelImage* grey = SolidImage(1, 1, 0x808080);
    rule->items[0]->SetCell(4, grey);
    grey->Release();
}
