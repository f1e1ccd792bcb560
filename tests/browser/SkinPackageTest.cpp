// The control's skin package: look-ups by id, key and position, the image
// source, and Free.
#include <gtest/gtest.h>

#include "browser/SkinPackage.h"
#include "vekstdui/VekKIV3x3Item.h"
#include "vekstdui/VekKIVFrame.h"
#include "zelcore/ZelBitmapFont.h"
#include "zelcore/ZelImgManager.h"
#include "zelcore/ZelRawImage.h"
#include "zelcore/ZelRef.h"

namespace {
ZelRef<ZelImgManager> Images(int32_t count) {
    ZelRef<ZelImgManager> images = ZelRef<ZelImgManager>::Adopt(ZelImgManager::Create());
    for (int32_t i = 0; i < count; ++i) {
        ZelRef<ZelRawImage> image = ZelRef<ZelRawImage>::Adopt(ZelRawImage::Create());
        image->Reset(i + 1, i + 2, 32);
        images->AddItem(100 + i, image.Get());
    }
    return images;
}
}  // namespace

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
    EXPECT_EQ(package->GetImageIndex(101), 1);
    EXPECT_EQ(package->GetImage(101)->GetWidth(), 2);
    EXPECT_EQ(package->GetImageAt(0)->GetWidth(), 1);
    EXPECT_EQ(package->GetImageAt(2), nullptr);

    ZelRef<ZelFont> font = ZelRef<ZelFont>::Adopt(ZelBitmapFont::Create());
    EXPECT_EQ(package->AddFont(7, font.Get()), 0);
    EXPECT_EQ(package->GetFontIndex(7), 0);
    EXPECT_EQ(package->GetFont(7), font.Get());
    EXPECT_EQ(package->GetFontAt(0), font.Get());
    EXPECT_EQ(package->GetFontAt(1), nullptr);

    VekKIVFrame* first = VekKIVFrame::CreateFrame(0);
    VekKIVFrame* second = VekKIVFrame::CreateFrame(0);
    first->id = 3;
    second->id = 4;
    EXPECT_EQ(package->AddFrame(8015, first), 0);
    EXPECT_EQ(package->AddFrame(8015, second), 1);
    EXPECT_EQ(package->FindFrameByKey(8015), first);  // the first under a key
    EXPECT_EQ(second->key, 8015);
    EXPECT_EQ(package->FindFrameIndex(4), 1);
    EXPECT_EQ(package->GetFrame(4), second);
    EXPECT_EQ(package->GetFrame(5), nullptr);
    for (int32_t outside : {-1, 2}) {
        EXPECT_EQ(package->GetFrameAt(outside), nullptr);
        EXPECT_EQ(package->Get3x3At(outside), nullptr);
    }

    ZelRef<VekKIV3x3Item> item = ZelRef<VekKIV3x3Item>::Adopt(VekKIV3x3Item::Create());
    EXPECT_EQ(package->Add3x3(9, item.Get()), 0);
    EXPECT_EQ(package->Add3x3(10, nullptr), -1);
    EXPECT_EQ(package->Find3x3(9), item.Get());
    EXPECT_EQ(package->Find3x3Index(9), 0);
    EXPECT_EQ(item->GetRefCount(), 2);

    package->Free();
    EXPECT_EQ(item->GetRefCount(), 1);
    EXPECT_EQ(images->GetRefCount(), 1);
    EXPECT_EQ(package->GetImageIndex(101), -1);
    EXPECT_EQ(package->GetImage(101), nullptr);
    EXPECT_EQ(package->GetImageAt(0), nullptr);
    EXPECT_EQ(package->GetFontIndex(7), -1);
    EXPECT_EQ(package->GetFont(7), nullptr);
    EXPECT_EQ(package->GetFontAt(0), nullptr);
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
    EXPECT_EQ(a->GetRefCount(), 2);
    package->SetImageManager(b.Get());
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_EQ(b->GetRefCount(), 2);
    EXPECT_EQ(package->GetImageManager(), b.Get());
}

TEST(SkinPackage, TextFontsFallBackAndFrameTheirText) {
    ZelRef<ZelFont> a = ZelRef<ZelFont>::Adopt(ZelBitmapFont::Create());
    ZelRef<ZelFont> b = ZelRef<ZelFont>::Adopt(ZelBitmapFont::Create());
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
            VekKIVFrame* frame = package->FindFrameByKey(8011 + n);
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->fonts[0].Get(), c.expected[n]);
        }
    }
}
