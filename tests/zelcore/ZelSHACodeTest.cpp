#include <gtest/gtest.h>

#include "zelcore/ZelSHACode.h"

TEST(ZelSHACode, FirstFourDigestBytesOfUtf16Le) {
    // Expected values: SHA-1 of the UTF-16LE bytes, first four bytes big-endian
    // (computed with Python's hashlib).
    struct Case {
        const char16_t* text;
        int32_t count;
        uint32_t expected;
    } cases[] = {
        {u"abc", 3, 0x9F04F41Au},
        {u"", 0, 0xDA39A3EEu},
        {u"\u00E9\u20AC", 2, 0x3BA5AD8Eu},  // high bytes go second
        {u"abcdef", 3, 0x9F04F41Au},        // only count units are hashed
    };
    for (const Case& c : cases) EXPECT_EQ(ZelSHACode::SHA(c.text, c.count), c.expected) << c.count;
}
