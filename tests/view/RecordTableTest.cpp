#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "view/RecordTable.h"

namespace {
struct Record {
    int32_t value = 0;
    // What the table's empty record lets go of.
    std::shared_ptr<int> held;
    int32_t users = 0;
    bool Same(const Record& o) const { return value == o.value; }
};
}  // namespace

TEST(RecordTable, SharesRecentRecordsKeepsValuesAcrossChunksAndGivesNumbersAgain) {
    RecordTable<Record, 4> table;
    auto held = std::make_shared<int>(0);
    std::vector<uint32_t> numbers;
    // Twenty values over five chunks, each asked for twice in a row.
    for (int32_t v = 0; v < 20; ++v) {
        numbers.push_back(table.Share(Record{v, held, 0}));
        EXPECT_EQ(table.Share(Record{v, held, 0}), numbers.back());
        EXPECT_NE(numbers.back(), 0u);
    }
    for (int32_t v = 0; v < 20; ++v) {
        EXPECT_EQ(table.Get(numbers[size_t(v)]).value, v);
        EXPECT_EQ(table.Get(numbers[size_t(v)]).users, 2);
    }
    // Among the last eight used, a record is found again; an older one is
    // made anew.
    EXPECT_EQ(table.Share(Record{15, held, 0}), numbers[15]);
    EXPECT_NE(table.Share(Record{2, held, 0}), numbers[2]);
    // A record gone lets go of what it held and gives its number again.
    const long before = held.use_count();
    EXPECT_FALSE(table.Drop(numbers[7]));
    EXPECT_FALSE(table.Drop(numbers[7]));
    EXPECT_EQ(held.use_count(), before - 1);
    const uint32_t again = table.Share(Record{99, nullptr, 0});
    EXPECT_EQ(again, numbers[7]);
    EXPECT_EQ(table.Get(again).value, 99);
    table.Hold(again);
    EXPECT_EQ(table.Get(again).users, 2);
}

TEST(RecordTable, TellsWhenItsLastRecordGoes) {
    RecordTable<Record, 4> table;
    const uint32_t a = table.Share(Record{1, nullptr, 0});
    const uint32_t b = table.Share(Record{2, nullptr, 0});
    table.Hold(a);
    EXPECT_FALSE(table.Drop(a));
    EXPECT_FALSE(table.Drop(b));
    EXPECT_TRUE(table.Drop(a));
}
