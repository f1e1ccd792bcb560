// The control's skin package: look-ups by id, key and position, the image
// source and Free; the skin images a host gives it, and the blinking focus
// frame.
#include <gtest/gtest.h>

#include <vector>

#include "ControlFixture.h"
#include "browser/BlinkImage.h"
#include "browser/SkinPackage.h"
#include "core/host/SkinFrames.h"
#include "support/UiWorld.h"
#include "vekstdui/VekKIV3x3Item.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekKIVFrame.h"
#include "zelcore/ZelBitmapFont.h"
#include "zelcore/ZelCanvas.h"
#include "zelcore/ZelImgManager.h"
#include "zelcore/ZelOSUtil.h"
#include "zelcore/ZelRawImage.h"
#include "zelcore/ZelRef.h"

namespace {
// Picture i gets id 100 + i, width i + 1 and height i + 2, so a width alone tells which picture a
// look-up returned, and an id can't be mistaken for a position.
ZelRef<ZelImgManager> Images(int32_t count) {
    ZelRef<ZelImgManager> images = ZelRef<ZelImgManager>::Adopt(ZelImgManager::Create());
    for (int32_t i = 0; i < count; ++i) {
        ZelRef<ZelRawImage> image = ZelRef<ZelRawImage>::Adopt(ZelRawImage::Create());
        image->Reset(i + 1, i + 2, 32);
        images->AddItem(100 + i, image.Get());
    }
    return images;
}
// The members are built in the order written, before the constructor body hands the font and the
// pictures to the package. Only font 0 is given, so ids 1 and 2 fall back to the same font.
struct Skin {
    ZelRef<ZelFont> font = ZelRef<ZelFont>::Adopt(ZelBitmapFont::Create());
    ZelRef<ZelImgManager> images = Images(12);
    ZelRef<SkinPackage> package = ZelRef<SkinPackage>::Adopt(SkinPackage::Create());
    Skin() {
        package->AddTextFonts(font.Get(), nullptr, nullptr);
        package->SetImageManager(images.Get());
    }
    // A missing frame, a missing item and an empty cell all come back as null, so a caller that
    // expects a picture must compare with one that exists. The item number is not checked against
    // the frame's size.
    ZelImage* Cell(int32_t key, int32_t item, int32_t cell) {
        VekKIVFrame* frame = package->FindFrameByKey(key);
        return frame && frame->items[item] ? frame->items[item]->GetCell(cell) : nullptr;
    }
};

// The colour of a 1 x 1 picture drawn onto a white pixel.
uint32_t Drawn(ZelImage& image) {
    ZelRef<ZelRawImage> target = ZelRef<ZelRawImage>::Adopt(ZelRawImage::Create());
    target->Reset(1, 1, 32);
    // White is the mark for "nothing drawn": a picture that leaves the pixel open gives 0xFFFFFF
    // back, so the pictures under test need other colours.
    target->FillRect(0, 0, 0, 0, 0xFFFFFF);
    image.BltTo(target.Get(), 0, 0, 1, 1, 0, 0, 0, 0);
    return target->GetPixel(0, 0);
}

// The caller gets the only reference, so a picture passed on as a temporary lives past that
// statement only if its receiver takes its own.
ZelRef<ZelRawImage> Pixel(uint32_t colour) {
    ZelRef<ZelRawImage> pixel = ZelRef<ZelRawImage>::Adopt(ZelRawImage::Create());
    pixel->Reset(1, 1, 32);
    pixel->FillRect(0, 0, 0, 0, colour);
    return pixel;
}

}  // namespace

// The same ids, keys and positions are asked in three states: before there is a source, while the
// package is filled, and after Free, when each must answer -1, null or an empty name instead of
// failing.
TEST(SkinPackage, LooksUpByIdKeyAndPositionAndAnswersNothingAfterFree) {
    ZelRef<SkinPackage> package = ZelRef<SkinPackage>::Adopt(SkinPackage::Create());
    // No image source yet; the fourth kind is never held.
    EXPECT_EQ(package->GetImageIndex(100), -1);
    EXPECT_EQ(package->GetImage(100), nullptr);
    EXPECT_EQ(package->GetImageAt(0), nullptr);
    EXPECT_EQ(package->GetExtraIndex(0), -1);
    EXPECT_EQ(package->GetExtra(0), nullptr);
    EXPECT_EQ(package->GetExtraAt(0), nullptr);

    ZelRef<ZelImgManager> images = Images(2);
    package->SetImageManager(images.Get());
    // Id 101 was added second, so it sits at position 1 and is 2 wide. Position 2 is the first one
    // past the two pictures.
    EXPECT_EQ(package->GetImageIndex(101), 1);
    EXPECT_EQ(package->GetImage(101)->GetWidth(), 2);
    EXPECT_EQ(package->GetImageAt(0)->GetWidth(), 1);
    EXPECT_EQ(package->GetImageAt(2), nullptr);

    ZelRef<ZelFont> font = ZelRef<ZelFont>::Adopt(ZelBitmapFont::Create());
    // Adding answers the new entry's position, which is 0 here, while 7 is the id it is later
    // found by.
    EXPECT_EQ(package->AddFont(7, font.Get()), 0);
    EXPECT_EQ(package->GetFontIndex(7), 0);
    EXPECT_EQ(package->GetFont(7), font.Get());
    EXPECT_EQ(package->GetFontAt(0), font.Get());
    EXPECT_EQ(package->GetFontAt(1), nullptr);

    VekKIVFrame* first = VekKIVFrame::CreateFrame(0);
    VekKIVFrame* second = VekKIVFrame::CreateFrame(0);
    // The ids are set by hand, but the key is written into the frame by AddFrame. Both frames
    // share key 8015, so only the ids 3 and 4 or the positions 0 and 1 can reach the second one.
    first->id = 3;
    second->id = 4;
    EXPECT_EQ(package->AddFrame(8015, first), 0);
    EXPECT_EQ(package->AddFrame(8015, second), 1);
    EXPECT_EQ(package->FindFrameByKey(8015), first);  // the first under a key
    EXPECT_EQ(second->key, 8015);
    EXPECT_EQ(package->FindFrameIndex(4), 1);
    EXPECT_EQ(package->GetFrame(4), second);
    EXPECT_EQ(package->GetFrame(5), nullptr);
    // With two frames held, -1 and 2 are the nearest positions outside on either side. The list of
    // 3x3 items is still empty here.
    for (int32_t outside : {-1, 2}) {
        EXPECT_EQ(package->GetFrameAt(outside), nullptr);
        EXPECT_EQ(package->Get3x3At(outside), nullptr);
    }

    ZelRef<VekKIV3x3Item> item = ZelRef<VekKIV3x3Item>::Adopt(VekKIV3x3Item::Create());
    EXPECT_EQ(package->Add3x3(9, item.Get()), 0);
    EXPECT_EQ(package->Add3x3(10, nullptr), -1);
    EXPECT_EQ(package->Find3x3(9), item.Get());
    EXPECT_EQ(package->Find3x3Index(9), 0);
    // One reference is the test's own and one the package's. Adopt takes over the reference from
    // Create without adding another.
    EXPECT_EQ(item->GetRefCount(), 2);

    package->Free();
    // Free gives up only the package's references. The item and the image source live on because
    // the test still holds them.
    EXPECT_EQ(item->GetRefCount(), 1);
    EXPECT_EQ(images->GetRefCount(), 1);
    EXPECT_EQ(package->GetImageIndex(101), -1);
    EXPECT_EQ(package->GetImage(101), nullptr);
    EXPECT_EQ(package->GetImageAt(0), nullptr);
    EXPECT_EQ(package->GetFontIndex(7), -1);
    EXPECT_EQ(package->GetFont(7), nullptr);
    EXPECT_EQ(package->GetFontAt(0), nullptr);
    // The refusal is lasting: a freed package answers -1 here, where a first font would otherwise
    // get position 0.
    EXPECT_EQ(package->AddFont(8, font.Get()), -1);
    EXPECT_EQ(package->Find3x3(9), nullptr);
    EXPECT_EQ(package->Find3x3Index(9), -1);
    EXPECT_EQ(package->Get3x3At(0), nullptr);
    EXPECT_EQ(package->FindFrameIndex(3), -1);
    EXPECT_EQ(package->GetFrame(3), nullptr);
    EXPECT_EQ(package->FindFrameByKey(8015), nullptr);
    EXPECT_EQ(package->GetFrameAt(0), nullptr);
    EXPECT_TRUE(package->GetName(0, 0).IsEmpty());
}

TEST(SkinPackage, KeepsOneReferenceOnItsImageSource) {
    ZelRef<SkinPackage> package = ZelRef<SkinPackage>::Adopt(SkinPackage::Create());
    ZelRef<ZelImgManager> a = Images(1);
    ZelRef<ZelImgManager> b = Images(1);
    package->SetImageManager(a.Get());
    package->SetImageManager(a.Get());
    // The same source was set twice, yet the count is 2, the test's and the package's. A setter
    // that added a reference on each call would make it 3.
    EXPECT_EQ(a->GetRefCount(), 2);
    package->SetImageManager(b.Get());
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_EQ(b->GetRefCount(), 2);
    EXPECT_EQ(package->GetImageManager(), b.Get());
}

TEST(SkinPackage, TextFontsFallBackAndFrameTheirText) {
    ZelRef<ZelFont> a = ZelRef<ZelFont>::Adopt(ZelBitmapFont::Create());
    ZelRef<ZelFont> b = ZelRef<ZelFont>::Adopt(ZelBitmapFont::Create());
    // Font 1 falls back to font 0, and font 2 to whatever font 1 ended up as: a, b, none gives a,
    // b, b, while a, none, none gives a three times. A font that was given is never overridden.
    struct Case {
        ZelFont* given[3];
        ZelFont* expected[3];
    } cases[] = {
        {{a.Get(), b.Get(), nullptr}, {a.Get(), b.Get(), b.Get()}},
        {{a.Get(), nullptr, nullptr}, {a.Get(), a.Get(), a.Get()}},
        {{a.Get(), nullptr, b.Get()}, {a.Get(), a.Get(), b.Get()}},
        // Without font 0 the others keep their ids.
        {{nullptr, b.Get(), nullptr}, {nullptr, b.Get(), b.Get()}},
    };
    for (const Case& c : cases) {
        ZelRef<SkinPackage> package = ZelRef<SkinPackage>::Adopt(SkinPackage::Create());
        package->AddTextFonts(c.given[0], c.given[1], c.given[2]);
        for (int32_t n = 0; n < 3; ++n) {
            EXPECT_EQ(package->GetFont(uint32_t(n)), c.expected[n]);
            // Font n writes in the frame under key 8011 + n. That frame must exist even when its
            // font is missing, as with font 0 in the last case, where its font slot is simply
            // empty.
            VekKIVFrame* frame = package->FindFrameByKey(8011 + n);
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->fonts[0].Get(), c.expected[n]);
        }
    }
}

// Each part's picture lands in its frame's cells, the frame made when it
// is missing.
TEST(SkinImages, EachPartFillsItsFramesCells) {
    struct Place {
        int32_t key, item, cell;
    };
    // One part may feed several frames: part 8 goes to cell 0 of items 0 and 1 under 8001 and of
    // item 1 under 8014. The parts for 8002 fill cells 0, 3 and 6, and 20 comes before 19 there,
    // so part numbers don't follow cell order.
    const struct {
        int32_t part;
        std::vector<Place> places;
    } cases[] = {
        {5, {{8005, 0, 0}}},
        {6, {{8005, 0, 1}}},
        {7, {{8005, 0, 2}}},
        {8, {{8001, 0, 0}, {8001, 1, 0}, {8014, 1, 0}}},
        {9, {{8001, 0, 1}, {8001, 1, 1}, {8014, 1, 1}}},
        {10, {{8001, 0, 2}, {8001, 1, 2}, {8014, 1, 2}}},
        {11, {{8001, 2, 0}, {8014, 0, 0}}},
        {12, {{8001, 2, 1}, {8014, 0, 1}}},
        {13, {{8001, 2, 2}, {8014, 0, 2}}},
        {15, {{8002, 0, 0}}},
        {20, {{8002, 0, 3}}},
        {19, {{8002, 0, 6}}},
        {16, {{8002, 1, 0}}},
        {17, {{8002, 1, 3}}},
        {18, {{8002, 1, 6}}},
        {22, {{8008, 0, 2}, {8008, 2, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        // A new skin for each case means the frame can only have come from this one call, not from
        // an earlier part.
        Skin s;
        s.package->SetSkinImage(c.part, 3);
        for (const Place& p : c.places) EXPECT_EQ(s.Cell(p.key, p.item, p.cell), s.package->GetImageAt(3)) << p.key;
        // Frames of fields, buttons and boxes write with font 0.
        VekKIVFrame* frame = s.package->FindFrameByKey(c.places[0].key);
        ASSERT_NE(frame, nullptr);
        if (c.places[0].key != 8002) {
            EXPECT_EQ(frame->fonts[0].Get(), s.font.Get());
        }
    }
    // These parts take a run of pictures rather than one: the number given is the position of the
    // first, so with 2, cell 0 shows picture 2 and cell 4 shows picture 6.
    for (const int32_t part : {21, 23, 24}) {
        SCOPED_TRACE(part);
        Skin s;
        s.package->SetSkinImage(part, 2);
        const int32_t key = part == 21 ? 8009 : part == 23 ? 8015 : 8010;
        for (int32_t cell = 0; cell < VekKIV3x3Item::kCells; ++cell)
            EXPECT_EQ(s.Cell(key, 0, cell), s.package->GetImageAt(2 + cell)) << cell;
    }
    // These pictures go into the frame's own image slots, not into the cells of an item, and two
    // parts share each frame.
    const struct {
        int32_t part, key, slot;
    } boxes[] = {{1, 8007, 1}, {2, 8007, 2}, {3, 8006, 1}, {4, 8006, 2}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.part);
        Skin s;
        s.package->SetSkinImage(b.part, 4);
        VekKIVFrame* frame = s.package->FindFrameByKey(b.key);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->images[b.slot].Get(), s.package->GetImageAt(4));
        // The picture at position 4 is 5 x 6, and the frame is made 2 higher than its picture.
        EXPECT_EQ(frame->size.y, 6 + 2);
    }
}

// The rule and the focus frame take their pictures when made only; the
// others are replaced; parts outside the table and pictures past the
// source's end change nothing or leave the cell empty.
TEST(SkinImages, RuleAndFocusKeepTheirFirstPicturesAndOthersAreReplaced) {
    Skin s;
    s.package->SetSkinImage(0, 1);
    s.package->SetSkinImage(0, 5);
    for (int32_t cell = 0; cell < 3; ++cell) EXPECT_EQ(s.Cell(FRAME_RULE, 0, cell), s.package->GetImageAt(1));
    // The size comes from the picture at position 1, which is 2 x 3. Had the second call counted,
    // it would be 6 x 7.
    EXPECT_EQ(s.package->FindFrameByKey(FRAME_RULE)->size, ZelPoint(2, 3));
    s.package->SetSkinImage(23, 0);
    s.package->SetSkinImage(23, 3);
    EXPECT_EQ(s.Cell(FRAME_FOCUS_OVER, 0, 0), s.package->GetImageAt(0));
    s.package->SetSkinImage(5, 1);
    s.package->SetSkinImage(5, 2);
    EXPECT_EQ(s.Cell(FRAME_FIELD, 0, 0), s.package->GetImageAt(2));
    // The source has 12 pictures, so position 40 has none. The field frame already exists from
    // part 5, so the null below means an empty cell and not a missing frame.
    s.package->SetSkinImage(6, 40);
    EXPECT_EQ(s.Cell(FRAME_FIELD, 0, 1), nullptr);

    // A list choice borrows the button's first two cells when there is one.
    s.package->SetSkinImage(8, 6);
    s.package->SetSkinImage(9, 7);
    // The order matters: parts 8 and 9 have to fill the button's cells 0 and 1 before this call,
    // which then copies pictures 6 and 7 from there and puts its own picture 8 in cell 2.
    s.package->SetSkinImage(22, 8);
    for (int32_t item : {0, 2}) {
        EXPECT_EQ(s.Cell(FRAME_SELECT, item, 0), s.package->GetImageAt(6));
        EXPECT_EQ(s.Cell(FRAME_SELECT, item, 1), s.package->GetImageAt(7));
        EXPECT_EQ(s.Cell(FRAME_SELECT, item, 2), s.package->GetImageAt(8));
    }

    Skin other;
    // Part 14 is the gap between 13 and 15, and 25 is the first after 24. Picture 0 exists, so it
    // is the part number that is turned down.
    for (const int32_t part : {14, 25, -1, 1000}) other.package->SetSkinImage(part, 0);
    EXPECT_NE(other.package->GetFrameAt(2), nullptr);
    EXPECT_EQ(other.package->GetFrameAt(3), nullptr) << "the three text frames only";
}

// Through the control: a negative index is refused, a null source ignored,
// and each focus colour is one more step of the focus frame's border, the
// centre left open.
TEST(SkinImages, TheControlPassesSkinImagesAndFocusColoursToItsSkin) {
    // Static, so that the clock function can read it without a capture and the test can move time
    // on by changing it.
    static uint32_t now = 5000;
    ZelOSUtil::SetClock([] { return uint64_t(now); });
    {
        ControlWorld world;
        EXPECT_EQ(world.control->SetSkinImage(5, 0), 0) << "a control without a skin of its own ignores it";
        ZelRef<BrowserControl> made = ZelRef<BrowserControl>::Adopt(BrowserControl::Create(nullptr, &world.registry));
        ASSERT_EQ(made->CreateControl(&world.engine, nullptr, 0, world.canvas, ZelPoint(0, 0), ZelPoint(100, 100),
                                      world.font, nullptr, nullptr, 3),
                  0);
        EXPECT_EQ(made->GetStyle(), 3);
        VekKIVEngine* ui = made->GetUiEngine();
        ZelRef<ZelImgManager> images = Images(2);
        EXPECT_EQ(made->SetImageManager(nullptr), 0);
        EXPECT_EQ(made->SetImageManager(images.Get()), 0);
        EXPECT_EQ(images->GetRefCount(), 2);
        EXPECT_EQ(made->SetSkinImage(5, -1), -1);
        // The refused index must not leave a half-made frame behind, so the frame is looked for
        // before the valid call makes it.
        EXPECT_EQ(ui->FindFrameByKey(FRAME_FIELD), nullptr);
        EXPECT_EQ(made->SetSkinImage(5, 1), 0);
        ASSERT_NE(ui->FindFrameByKey(FRAME_FIELD), nullptr);
        EXPECT_EQ(ui->FindFrameByKey(FRAME_FIELD)->items[0]->GetCell(0), images->GetImageByIndexi(1));

        made->SetFocusColor(3, world.canvas->GetRealColor(0xFF0000));
        made->SetFocusColor(4, world.canvas->GetRealColor(0x0000FF));
        // Colours 3 and 4 become the two steps checked below, red and then blue. This one adds no
        // step, so the frame count stays at 2.
        made->SetFocusColor(5, world.canvas->GetRealColor(0x00FF00));
        VekKIVFrame* focus = ui->FindFrameByKey(FRAME_FOCUS_OVER);
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->mode, 2);
        for (int32_t cell = 0; cell < VekKIV3x3Item::kCells; ++cell) {
            auto* blink = dynamic_cast<BlinkImage*>(focus->items[0]->GetCell(cell));
            // The centre is a blink image with two frames as well. It is left open by what its
            // frames draw, not by an empty cell.
            ASSERT_NE(blink, nullptr) << cell;
            EXPECT_EQ(blink->GetFrameCount(), 2) << cell;
        }
        ZelImage& edge = *focus->items[0]->GetCell(1);
        ZelImage& centre = *focus->items[0]->GetCell(4);
        EXPECT_EQ(Drawn(edge), 0xFF0000u);
        EXPECT_EQ(Drawn(centre), 0xFFFFFFu);
        // A step needs more than 1000 ms, so 1001 is the smallest move that brings up the second
        // colour.
        now += 1001;
        EXPECT_EQ(Drawn(edge), 0x0000FFu);
        EXPECT_EQ(Drawn(centre), 0xFFFFFFu);
        made->Free();
    }
    // The clock is put back only after the block has ended, so the control and its world live and
    // go under the test's time, and later tests don't inherit a clock that stands still.
    ZelOSUtil::SetClock(nullptr);
}

// A blink image shows each frame for just over a second, in turn.
TEST(BlinkImage, StepsToItsNextFrameAfterMoreThanASecond) {
    UiWorld world;
    ZelRef<BlinkImage> blink = ZelRef<BlinkImage>::Adopt(BlinkImage::Create());
    ZelRef<ZelRawImage> target = ZelRef<ZelRawImage>::Adopt(ZelRawImage::Create());
    target->Reset(1, 1, 32);
    // Without frames there is nothing to draw, and the call reports -1. The null frame added next
    // is ignored, so the count stays 0.
    EXPECT_EQ(blink->BltTo(target.Get(), 0, 0, 1, 1, 0, 0, 0, 0), -1);
    blink->AddFrame(nullptr);
    EXPECT_EQ(blink->GetFrameCount(), 0);
    // The picture is a temporary that ends with this statement, so the later draws depend on the
    // reference the blink image takes.
    blink->AddFrame(Pixel(0xFF0000).Get());
    ZelRef<ZelRawImage> wide = ZelRef<ZelRawImage>::Adopt(ZelRawImage::Create());
    wide->Reset(3, 1, 32);
    wide->FillRect(0, 0, 2, 0, 0x0000FF);
    blink->AddFrame(wide.Get());
    // The first frame is 1 wide and the second 3, and nothing has been drawn yet, so the width
    // reported is not simply that of the first frame.
    EXPECT_EQ(blink->GetWidth(), 3);
    // Times count from the start. The step at 1001 restarts the wait, so 2001 is exactly 1000
    // later and still blue, and 2002 turns red. A draw moves on by one frame at most, however long
    // the gap: at 9000, 6998 after the last step, blue follows red, and at 9001 the wait has begun
    // anew.
    const struct {
        uint32_t at;
        uint32_t colour;
    } steps[] = {{0, 0xFF0000}, {1000, 0xFF0000}, {1001, 0x0000FF}, {2001, 0x0000FF}, {2002, 0xFF0000},
                 {2500, 0xFF0000}, {9000, 0x0000FF}, {9001, 0x0000FF}};
    const uint32_t start = UiWorld::now;
    for (const auto& s : steps) {
        UiWorld::now = start + s.at;
        EXPECT_EQ(Drawn(*blink), s.colour) << s.at;
    }
    blink->Free();
    EXPECT_EQ(blink->GetFrameCount(), 0);
    // Free lets go of the frames, which leaves the test's own reference as the last one.
    EXPECT_EQ(wide->GetRefCount(), 1);
}
