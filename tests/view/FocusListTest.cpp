#include <gtest/gtest.h>

#include <vector>

#include "view/FocusList.h"

namespace {
// Stand-ins: the list only keeps and gives back the pointers.
VekUCNode* NodeAt(intptr_t n) { return reinterpret_cast<VekUCNode*>(n * 16); }
ElementInterface* ElementAt(intptr_t n) { return reinterpret_cast<ElementInterface*>(n * 16 + 8); }
}  // namespace

TEST(FocusList, GivesBackEveryEntryAcrossChunksWithItsOtherNodes) {
    // Entries with a second or third node, or only those, among many of one
    // node, over several chunks of either kind.
    FocusList list;
    std::vector<FocusEntry> added;
    for (intptr_t i = 0; i < 1000; ++i) {
        FocusEntry entry{ElementAt(i), NodeAt(i), nullptr, nullptr};
        if (i % 3 == 0) entry.third = NodeAt(i + 5000);
        if (i % 7 == 0) entry.second = NodeAt(i + 9000);
        if (i % 11 == 0) entry.node = nullptr;
        if (i % 13 == 0) entry.element = nullptr;
        EXPECT_EQ(list.Add(entry), i);
        added.push_back(entry);
    }
    ASSERT_EQ(list.GetCount(), 1000);
    for (int32_t i = 0; i < 1000; ++i) {
        const FocusEntry got = list.GetAt(i);
        const FocusEntry& want = added[size_t(i)];
        EXPECT_EQ(got.element, want.element) << i;
        EXPECT_EQ(got.node, want.node) << i;
        EXPECT_EQ(got.second, want.second) << i;
        EXPECT_EQ(got.third, want.third) << i;
        EXPECT_EQ(list.GetFirstNode(i), want.GetFirstNode()) << i;
    }
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    list.Add(FocusEntry{nullptr, nullptr, nullptr, NodeAt(1)});
    EXPECT_EQ(list.GetFirstNode(0), NodeAt(1));
    EXPECT_EQ(list.GetAt(0).second, nullptr);
}
