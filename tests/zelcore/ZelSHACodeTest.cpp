#include <gtest/gtest.h>

#include <string>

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

TEST(ZelSHACode, LengthsAroundTheBlockBoundaries) {
    // 54 to 66 bytes cross the 56-byte padding limit and the 64-byte block;
    // 1000 bytes span many blocks. Expected values from Python's hashlib.
    struct Case {
        int32_t count;
        uint32_t expected;
    } cases[] = {{27, 0x2B5CA544u}, {28, 0x603E97ABu}, {31, 0x8A56C2B9u}, {32, 0xD7625E00u},
                 {33, 0xD068A2C8u}, {64, 0x729F3B6Eu}, {500, 0x34BDE0D1u}};
    for (const Case& c : cases) {
        std::u16string text;
        for (int32_t i = 0; i < c.count; ++i) text += char16_t(u'A' + (i * 7) % 26);
        EXPECT_EQ(ZelSHACode::SHA(text.data(), c.count), c.expected) << c.count;
    }
    std::u16string wide;
    for (int32_t i = 0; i < 100; ++i) wide += char16_t(0x100 + i * 37);
    EXPECT_EQ(ZelSHACode::SHA(wide.data(), 100), 0x570F7A12u);
}
