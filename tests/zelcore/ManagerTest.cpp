#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "zelcore/ZelImgManager.h"

namespace {

TEST(FManager, HoldsItsOwnReferencesInOrder) {
    Held<ZelImgManager> table(ZelImgManager::Create());
    ZelRawImage* a = ZelRawImage::Create();
    ZelRawImage* b = ZelRawImage::Create();
    EXPECT_EQ(table->AddItem(10, a), 0);
    EXPECT_EQ(table->AddItem(11, b), 1);
    EXPECT_EQ(table->AddItem(12, nullptr), -1);
    EXPECT_EQ(a->GetRefCount(), 2);
    EXPECT_EQ(table->GetItemByIdNamei(11), b);
    EXPECT_EQ(table->GetImageByIdi(10), a);
    EXPECT_EQ(table->GetItemByIdNamei(99), nullptr);
    EXPECT_EQ(table->GetIndexByIdName(11), 1);
    EXPECT_EQ(table->GetIndexByIdName(99), -1);
    EXPECT_EQ(table->GetItemByIndexi(0), a);
    EXPECT_EQ(table->GetImageByIndexi(1), b);
    EXPECT_EQ(table->GetItemByIndexi(2), nullptr);
    EXPECT_EQ(table->GetItemByIndexi(-1), nullptr);
    EXPECT_EQ(b->GetRefCount(), 2);  // lookups add nothing

    // The same id again replaces the item in its place and releases the old.
    ZelRawImage* c = ZelRawImage::Create();
    EXPECT_EQ(table->AddItem(10, c), 0);
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_EQ(table->GetItemByIdNamei(10), c);
    EXPECT_EQ(table->GetCount(), 2);
    // Adding the item that is already there keeps it alive.
    EXPECT_EQ(table->AddItem(10, c), 0);
    EXPECT_EQ(c->GetRefCount(), 2);

    table->Free();
    EXPECT_EQ(table->GetCount(), 0);
    EXPECT_EQ(b->GetRefCount(), 1);
    EXPECT_EQ(c->GetRefCount(), 1);
    a->Release();
    b->Release();
    c->Release();
}

}  // namespace
