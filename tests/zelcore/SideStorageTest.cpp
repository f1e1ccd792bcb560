#include <gtest/gtest.h>

#include <utility>

#include "zelcore/ZelSideTable.h"
#include "zelcore/ZelSlotList.h"

namespace {

// A record whose end drops another owner's record from the same table, as
// a node's side record that holds nodes of its own does.
struct Chained {
    ZelSideTable<Chained>* table = nullptr;
    const void* next = nullptr;
    Chained() = default;
    Chained(Chained&& o) noexcept : table(o.table), next(o.next) { o.table = nullptr; }
    Chained& operator=(Chained&& o) noexcept {
        std::swap(table, o.table);
        std::swap(next, o.next);
        return *this;
    }
    ~Chained() {
        if (table && next) table->Drop(next);
    }
};

}  // namespace

TEST(ZelSideTable, RecordsStayUntilDroppedAndMayDropOthersAsTheyGo) {
    ZelSideTable<Chained> table;
    int a = 0, b = 0, c = 0;
    for (auto [owner, next] : {std::pair<const void*, const void*>{&a, &b}, {&b, &c}, {&c, nullptr}}) {
        Chained& record = table.Make(owner);
        record.table = &table;
        record.next = next;
    }
    Chained* kept = &table.Get(&c);
    table.Make(&a);  // made once only
    EXPECT_EQ(&table.Get(&c), kept);
    table.Drop(&a);  // takes b and then c with it
    EXPECT_TRUE(table.IsEmpty());
    table.Drop(&a);  // dropping what is gone does nothing
}

TEST(ZelSlotList, NumbersFromOneAreGivenAgainOnceFree) {
    ZelSlotList<int> list;
    int x = 1, y = 2, z = 3;
    const uint32_t first = list.Add(&x);
    const uint32_t second = list.Add(&y);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    EXPECT_EQ(list.Get(second), &y);
    EXPECT_FALSE(list.Remove(first));
    EXPECT_EQ(list.Add(&z), first);
    EXPECT_EQ(list.Get(first), &z);
    EXPECT_FALSE(list.Remove(second));
    EXPECT_TRUE(list.Remove(first)) << "the last one out says so";
}
