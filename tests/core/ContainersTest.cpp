/*
 * Checks the array template through its integer, name/value and history forms, and the page
 * request that history entries hold. The array tests cover growth, gaps and removal; the request
 * tests check that copies share no storage. The history test joins both, since its entries are
 * whole requests that must survive being moved when the array grows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/HistoryList.h"
#include "core/IntArray.h"
#include "core/host/PageRequest.h"
#include "core/VarList.h"
#include "support/TestSupport.h"

namespace {

std::vector<int32_t> Values(const IntArray& a) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < a.GetCount(); ++i) v.push_back(a.GetAt(i));
    return v;
}

// A POST request with two header lines, one response line, a 20-byte body
// and focus index 3.
PageRequest PostRequest() {
    PageRequest r;
    r.url = u"http://h/form";
    r.post = 1;
    r.requestHeaders.Add(u"Content-Type: application/x-www-form-urlencoded");
    r.requestHeaders.Add(u"X-A: 1");
    r.responseHeaders.Add(u"content-type: text/html");
    const char body[] = "name=value&other=xyz";
    // The array also holds a terminator, so the count of 20 keeps the zero byte out of the body.
    r.body.WriteBytes(body, 20, false);
    r.focusIndex = 3;
    return r;
}

// Compares header lines through the pointers, so by text and not by address. The ASSERTs on the
// counts stop the helper before it would index past the shorter list. Body contents are compared,
// but not capacity.
void ExpectSameRequest(const PageRequest& a, const PageRequest& b) {
    EXPECT_EQ(a.url, b.url);
    EXPECT_EQ(a.post, b.post);
    ASSERT_EQ(a.requestHeaders.GetCount(), b.requestHeaders.GetCount());
    for (int32_t i = 0; i < a.requestHeaders.GetCount(); ++i)
        EXPECT_EQ(*a.requestHeaders.GetAt(i), *b.requestHeaders.GetAt(i));
    ASSERT_EQ(a.responseHeaders.GetCount(), b.responseHeaders.GetCount());
    for (int32_t i = 0; i < a.responseHeaders.GetCount(); ++i)
        EXPECT_EQ(*a.responseHeaders.GetAt(i), *b.responseHeaders.GetAt(i));
    EXPECT_EQ(HexOf(a.body.GetData(), size_t(a.body.GetLength())), HexOf(b.body.GetData(), size_t(b.body.GetLength())));
    EXPECT_EQ(a.focusIndex, b.focusIndex);
}

}  // namespace

// When the needed count n exceeds the capacity, the new capacity is n + n * 3 / 8 + 32, rounded
// down. In the third case 33 elements just fit and the 34th gives 34 + 12 + 32 = 78. Growing by 0
// allocates nothing.
TEST(ZelFArray, CapacityGrowth) {
    struct Case {
        std::vector<int32_t> grows;
        std::vector<int32_t> capacities;  // after each grow
    } cases[] = {
        {{1}, {33}},                   // 1 + 0 + 32
        {{100, 69, 1}, {169, 169, 265}},  // 100 + 37 + 32; at 170: 170 + 63 + 32
        {{1, 32, 1}, {33, 33, 78}},       // no growth while it fits
        {{0}, {0}},
    };
    for (const Case& c : cases) {
        IntArray a;
        for (size_t i = 0; i < c.grows.size(); ++i) {
            int32_t before = a.GetCount();
            EXPECT_EQ(a.Grow(c.grows[i], IntArray::kSize), before);  // the first new index
            EXPECT_EQ(a.GetCapacity(), c.capacities[i]) << "grow " << i;
        }
    }
}

TEST(ZelFArray, InsertGapShiftsTheTail) {
    struct Case {
        int32_t start;  // elements 0 .. start-1 first
        int32_t index, n;
        std::vector<int32_t> expected;
    } cases[] = {
        {5, 2, 3, {0, 1, -1, -1, -1, 2, 3, 4}},
        {3, 0, 1, {-1, 0, 1, 2}},
        {3, 3, 2, {0, 1, 2, -1, -1}},
        {0, 0, 2, {-1, -1}},
    };
    for (const Case& c : cases) {
        IntArray a;
        for (int32_t i = 0; i < c.start; ++i) a.Add(i);
        a.InsertGap(c.index, c.n, IntArray::kSize);
        // The new slots are filled before comparing, so the test relies on no particular content
        // after InsertGap. InsertEmpty below does promise constructed elements.
        for (int32_t i = c.index; i < c.index + c.n; ++i) a.GetAt(i) = -1;
        EXPECT_EQ(Values(a), c.expected) << c.index << "+" << c.n;
    }
    // Across a reallocation: 33 elements, then a gap of 40 at index 1.
    IntArray big;
    for (int32_t i = 0; i < 33; ++i) big.Add(i);
    // The 73 elements needed exceed the capacity of 33, so both sides of the gap move to new
    // storage: old index 1 lands at 41 and old index 32 at 72.
    big.InsertEmpty(1, 40);
    ASSERT_EQ(big.GetCount(), 73);
    EXPECT_EQ(big.GetAt(0), 0);
    EXPECT_EQ(big.GetAt(1), 0);  // constructed as 0
    EXPECT_EQ(big.GetAt(41), 1);
    EXPECT_EQ(big.GetAt(72), 32);
}

// Names must match in full and in case: "nam" does not find "name". Find returns the index of the
// first match, or -1.
TEST(VarList, FindIsCaseSensitive) {
    VarList vars;
    vars.AddEmpty(3);
    vars.GetAt(0).name = u"Name";
    vars.GetAt(1).name = u"name";
    vars.GetAt(2).name = u"name";  // the first match wins
    EXPECT_EQ(vars.Find(NameValuePair(u"name")), 1);
    EXPECT_EQ(vars.Find(NameValuePair(u"Name")), 0);
    EXPECT_EQ(vars.Find(NameValuePair(u"NAME")), -1);
    EXPECT_EQ(vars.Find(NameValuePair(u"nam")), -1);
    // Removes two entries from index 0 on, so the second "name", until now hidden behind the
    // first, moves to index 0 and is found.
    vars.RemoveAt(0, 2);
    EXPECT_EQ(vars.Find(NameValuePair(u"Name")), -1);
    EXPECT_EQ(vars.Find(NameValuePair(u"name")), 0);
}

TEST(PageRequest, CopiesOwnTheirBody) {
    PageRequest source = PostRequest();
    PageRequest copy(source);
    ExpectSameRequest(copy, source);
    ASSERT_NE(copy.body.GetData(), source.body.GetData());
    // Changes the copy in three ways: a byte in place, a further write and an added header. The
    // source must keep its 'n', its 20 bytes and its 2 headers.
    copy.body.GetData()[0] = 'X';
    copy.body.WriteInt(1);
    copy.requestHeaders.Add(u"X-B: 2");
    EXPECT_EQ(source.body.GetData()[0], 'n');
    EXPECT_EQ(source.body.GetLength(), 20);
    EXPECT_EQ(source.requestHeaders.GetCount(), 2);

    PageRequest assigned;
    // The target starts with a different URL, so the assignment has to replace old content, not
    // just fill an empty request.
    assigned.url = u"http://other/";
    assigned = source;
    ExpectSameRequest(assigned, source);
    EXPECT_NE(assigned.body.GetData(), source.body.GetData());
}

// After Reset the focus index is -1, the value a new request starts with, not 0, which would be a
// real index.
TEST(PageRequest, ResetKeepsOnlyTheUrl) {
    PageRequest r = PostRequest();
    r.Reset();
    EXPECT_EQ(r.url, ZelString(u"http://h/form"));
    EXPECT_EQ(r.post, 0);
    EXPECT_EQ(r.requestHeaders.GetCount(), 0);
    EXPECT_EQ(r.responseHeaders.GetCount(), 0);
    EXPECT_EQ(r.body.GetLength(), 0);
    EXPECT_EQ(r.focusIndex, -1);
    PageRequest fresh;
    EXPECT_EQ(fresh.focusIndex, -1);
    EXPECT_EQ(fresh.body.GetCapacity(), 256);
}

TEST(HistoryList, EntriesHoldTheWholeRequest) {
    HistoryList h;
    PageRequest r = PostRequest();
    EXPECT_EQ(h.Add(r), 0);
    ExpectSameRequest(h.Last(), r);  // response lines included
    // Adding the list's own last entry while the storage moves (33, 78 ...).
    for (int i = 0; i < 80; ++i) h.Add(h.Last());
    ASSERT_EQ(h.GetCount(), 81);
    for (int32_t i = 0; i < h.GetCount(); i += 20) ExpectSameRequest(h.GetAt(i), r);
    h.InsertEmpty(1, 1);
    EXPECT_TRUE(h.GetAt(1).url.IsEmpty());
    EXPECT_EQ(h.GetAt(1).focusIndex, -1);
    // Drops the first entry and the blank one just inserted, so a full request stands at index 0
    // again.
    h.RemoveAt(0, 2);
    ExpectSameRequest(h.GetAt(0), r);
    h.Clear(0);
    EXPECT_EQ(h.GetCount(), 0);
}
