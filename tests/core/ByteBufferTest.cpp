/*
 * Checks the byte buffer as a record format: which bytes each write gives, how storage grows, and
 * what reads return for good and damaged records. Writing and reading share one cursor, so a test
 * writes, calls Rewind and then reads in the same order. A read that fails sets an error flag,
 * which Reset clears. The helpers turn contents into vectors or hex text, so that a mismatch shows
 * the bytes themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/host/ByteBuffer.h"
#include "support/TestSupport.h"
#include "zelcore/ZelString.h"

namespace {

// Takes the bytes from the start up to the length, wherever the cursor stands; unused capacity is
// left out.
std::vector<uint8_t> Bytes(const ByteBuffer& b) { return {b.GetData(), b.GetData() + b.GetLength()}; }

// Byte i is i * 7 + 1 modulo 256, so the pattern runs 1, 8, 15 and repeats only after 256 bytes. A
// byte lost or shifted therefore shows up in a comparison.
std::vector<uint8_t> Pattern(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i * 7 + 1);
    return v;
}

// Puts record at the very end of a new buffer's 256-byte storage, after
// filler, and leaves the cursor at the record: any read past the length is
// then a heap overflow that AddressSanitizer reports.
void AtStorageEnd(ByteBuffer& b, const std::vector<uint8_t>& record) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_LE(record.size(), size_t(ByteBuffer::kInitialCapacity));
    std::vector<uint8_t> filler(ByteBuffer::kInitialCapacity - record.size(), 0xEE);
    b.WriteBytes(filler.data(), int32_t(filler.size()), false);
    b.WriteBytes(record.data(), int32_t(record.size()), false);
    ASSERT_EQ(b.GetCapacity(), ByteBuffer::kInitialCapacity);
    b.Rewind();
    std::vector<uint8_t> skip(filler.size());
    // Reading the filler is what moves the cursor. A 3-byte record gets 253 bytes of filler, so
    // exactly 3 bytes remain, ending where the storage ends.
    b.ReadBytes(skip.data(), int32_t(skip.size()), false);
    ASSERT_FALSE(b.HasError());
}

}  // namespace

// Pins the encoding byte by byte. An integer is four bytes, low byte first. A string is its unit
// count as an integer, then two bytes per unit, then zeros up to a multiple of four: "abc" takes 4
// + 6 + 2 = 12 bytes. An aligned block is padded the same way but carries no count.
TEST(ByteBuffer, WireEncoding) {
    const uint8_t five[5] = {1, 2, 3, 4, 5};
    struct Case {
        const char* name;
        std::function<void(ByteBuffer&)> write;
        const char* bytes;
    } cases[] = {
        {"int -1", [](ByteBuffer& b) { b.WriteInt(-1); }, "ff ff ff ff"},
        {"int little-endian", [](ByteBuffer& b) { b.WriteInt(0x12345678); }, "78 56 34 12"},
        {"empty string", [](ByteBuffer& b) { b.WriteString(ZelString()); }, "00 00 00 00"},
        {"cut-to-nothing string", [](ByteBuffer& b) { b.WriteString(ZelString(u"x").Left(0)); }, "00 00 00 00"},
        {"1 unit", [](ByteBuffer& b) { b.WriteString(u"a"); }, "01 00 00 00 61 00 00 00"},
        {"2 units", [](ByteBuffer& b) { b.WriteString(u"ab"); }, "02 00 00 00 61 00 62 00"},
        {"3 units", [](ByteBuffer& b) { b.WriteString(u"abc"); }, "03 00 00 00 61 00 62 00 63 00 00 00"},
        {"units little-endian", [](ByteBuffer& b) { b.WriteString(u"\u20AC"); }, "01 00 00 00 ac 20 00 00"},
        {"5 bytes aligned", [&](ByteBuffer& b) { b.WriteBytes(five, 5, true); }, "01 02 03 04 05 00 00 00"},
        {"5 bytes unaligned", [&](ByteBuffer& b) { b.WriteBytes(five, 5, false); }, "01 02 03 04 05"},
        {"int at an odd offset",
         [&](ByteBuffer& b) {
             // Nothing is padded to the offset in the buffer: the integer starts at offset 1. The
             // string's padding depends on its own units, so 2 unit bytes get 2 zeros and the
             // total is 1 + 4 + 8 = 13 bytes.
             b.WriteBytes(five, 1, false);
             b.WriteInt(2);
             b.WriteString(u"z");
         },
         "01 02 00 00 00 01 00 00 00 7a 00 00 00"},
    };
    for (const Case& c : cases) {
        ByteBuffer b;
        c.write(b);
        EXPECT_EQ(HexOf(Bytes(b)), HexOf(Hex(c.bytes))) << c.name;
        EXPECT_EQ(b.GetCursor(), b.GetLength()) << c.name;
        EXPECT_EQ(b.GetCapacity(), 256) << c.name;
    }
}

// Capacity starts at 256 and doubles until the data fits, so 1025 bytes pass 512 and 1024 and end
// at 2048. Filling the storage exactly does not grow it.
TEST(ByteBuffer, CapacityDoubles) {
    struct Case {
        size_t bytes;
        int32_t capacity;
    } cases[] = {{255, 256}, {256, 256}, {257, 512}, {300, 512}, {1025, 2048}};
    for (const Case& c : cases) {
        ByteBuffer b;
        std::vector<uint8_t> data = Pattern(c.bytes);
        EXPECT_EQ(b.WriteBytes(data.data(), int32_t(data.size()), false), int32_t(c.bytes));
        EXPECT_EQ(b.GetCapacity(), c.capacity) << c.bytes;
        EXPECT_EQ(Bytes(b), data) << c.bytes;
    }
    // The same 256 bytes as 64 integers also stay at 256; a reset keeps the storage.
    ByteBuffer b;
    for (int i = 0; i < 64; ++i) b.WriteInt(i);
    EXPECT_EQ(b.GetCapacity(), 256);
    // The 65th integer needs 260 bytes and is the first to force growth.
    b.WriteInt(64);
    EXPECT_EQ(b.GetCapacity(), 512);
    b.Reset();
    EXPECT_EQ(b.GetLength(), 0);
    EXPECT_EQ(b.GetCapacity(), 512);
}

// Reads must mirror the writes in order, size and alignment flag, since nothing in the record
// marks the type of a field. The 7-byte aligned block occupies 8 bytes; read back unaligned, it
// would leave the cursor on the padding and shift every later field.
TEST(ByteBuffer, RecordRoundTripsAfterRewind) {
    const uint8_t block[7] = {9, 8, 7, 6, 5, 4, 3};
    ByteBuffer b;
    b.WriteInt(INT32_MIN);
    b.WriteString(u"h\u00E9llo");
    b.WriteBytes(block, 7, true);
    b.WriteString(ZelString());
    b.WriteBytes(block, 3, false);
    // The emoji is a surrogate pair, so this string counts 3 units, not 2.
    b.WriteString(u"\U0001F600!");
    b.WriteInt(42);
    int32_t length = b.GetLength();

    b.Rewind();
    EXPECT_EQ(b.ReadInt(), INT32_MIN);
    ZelString s;
    b.ReadString(s);
    EXPECT_EQ(s, ZelString(u"h\u00E9llo"));
    uint8_t out[7] = {};
    EXPECT_EQ(b.ReadBytes(out, 7, true), 7);
    EXPECT_EQ(HexOf(out, 7), HexOf(block, 7));
    b.ReadString(s);
    EXPECT_EQ(s.GetCount(), 1);  // an empty string read back has its terminator
    EXPECT_EQ(b.ReadBytes(out, 3, false), 3);
    EXPECT_EQ(HexOf(out, 3), "09 08 07");
    b.ReadString(s);
    EXPECT_EQ(s, ZelString(u"\U0001F600!"));
    EXPECT_EQ(b.ReadInt(), 42);
    EXPECT_FALSE(b.HasError());
    // The cursor lands exactly on the length, which shows that the reads skipped the same padding
    // the writes added; reading leaves the length alone.
    EXPECT_EQ(b.GetCursor(), length);
    EXPECT_EQ(b.GetLength(), length);
}

// Each record breaks off early or carries an impossible count. The large counts matter for their
// size in bytes: 0x40000000 units are 0x80000000 bytes and 0x7fffffff units are 0xfffffffe, both
// negative as 32-bit integers, so a length check doubling the count in 32 bits would let them
// through.
TEST(ByteBuffer, DamagedRecordsSetTheErrorFlag) {
    struct Case {
        const char* name;
        const char* record;
        char read;  // i int, s string, b 8 bytes, a 8 bytes aligned, n bytes with count -1
    } cases[] = {
        {"truncated int", "01 02 03", 'i'},
        {"truncated string", "05 00 00 00 61 00 62 00", 's'},
        {"odd string without its last unit", "03 00 00 00 61 00 62 00 63", 's'},
        {"count -1", "ff ff ff ff 61 00 62 00", 's'},
        {"count beyond the length", "00 00 00 40 61 00", 's'},
        {"largest count", "ff ff ff 7f 61 00 62 00", 's'},
        {"string without its count", "05 00", 's'},
        {"short block", "01 02 03 04 05", 'b'},
        {"short aligned block", "01 02 03 04 05 06 07", 'a'},
        {"negative block size", "01 02 03 04", 'n'},
    };
    for (const Case& c : cases) {
        ByteBuffer b;
        AtStorageEnd(b, Hex(c.record));
        int32_t before = b.GetRemaining();
        // The fill value reveals a partial copy: a failed block read must leave the destination
        // untouched. The string starts as "old" because a failed string read must empty it
        // instead.
        uint8_t out[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
        ZelString s(u"old");
        switch (c.read) {
            case 'i': EXPECT_EQ(b.ReadInt(), 0) << c.name; break;
            case 's':
                b.ReadString(s);
                EXPECT_EQ(s.GetLength(), 0) << c.name;
                EXPECT_LE(s.GetCapacity(), 1) << c.name;  // nothing sized from the count
                break;
            case 'b': EXPECT_EQ(b.ReadBytes(out, 8, false), 0) << c.name; break;
            case 'a': EXPECT_EQ(b.ReadBytes(out, 8, true), 0) << c.name; break;
            case 'n': EXPECT_EQ(b.ReadBytes(out, -1, false), 0) << c.name; break;
        }
        EXPECT_TRUE(b.HasError()) << c.name;
        EXPECT_EQ(HexOf(out, 8), "aa aa aa aa aa aa aa aa") << c.name;
        // A failed read may use up some bytes, such as a string's count, but the cursor must
        // neither go back nor pass the length.
        EXPECT_LE(b.GetRemaining(), before) << c.name;
        EXPECT_GE(b.GetRemaining(), 0) << c.name;
    }
}

TEST(ByteBuffer, ErrorIsStickyUntilReset) {
    ByteBuffer b;
    b.WriteInt(-1);  // a string count of -1 ...
    b.WriteInt(7);   // ... followed by a well-formed integer
    b.Rewind();
    ZelString s;
    b.ReadString(s);
    ASSERT_TRUE(b.HasError());
    // The 7 is intact and next in line, yet the read gives 0: after one failure later reads fail
    // too, so a caller can check the flag once at the end of a record.
    EXPECT_EQ(b.ReadInt(), 0);
    EXPECT_TRUE(b.HasError());
    b.Reset();
    EXPECT_FALSE(b.HasError());
    b.WriteInt(5);
    b.Rewind();
    EXPECT_EQ(b.ReadInt(), 5);
}

TEST(ByteBuffer, WriteAfterAssigningAShorterBuffer) {
    // A full buffer (cursor = length = capacity) that is assigned a short
    // one must not write the next integer past its storage.
    ByteBuffer full;
    std::vector<uint8_t> data = Pattern(256);
    full.WriteBytes(data.data(), 256, false);
    ASSERT_EQ(full.GetCursor(), 256);
    ByteBuffer small;
    std::vector<uint8_t> ten = Pattern(10);
    small.WriteBytes(ten.data(), 10, false);

    full = small;
    EXPECT_EQ(full.GetLength(), 10);
    // The result is the new end offset, 10 + 4 = 14, not the number of bytes written. It proves
    // that the assignment brought the cursor back from 256 to 10.
    EXPECT_EQ(full.WriteInt(0x04030201), 14);
    EXPECT_EQ(full.GetCapacity(), 256);
    std::vector<uint8_t> expected = ten;
    for (uint8_t v : {1, 2, 3, 4}) expected.push_back(v);
    EXPECT_EQ(HexOf(Bytes(full)), HexOf(expected));
}

TEST(ByteBuffer, CopiesOwnTheirStorage) {
    ByteBuffer a;
    a.WriteString(u"abc");
    ByteBuffer copy(a);
    ASSERT_NE(copy.GetData(), a.GetData());
    // Offset 4 is the low byte of the first unit, just after the four count bytes.
    copy.GetData()[4] = 'z';
    EXPECT_EQ(a.GetData()[4], 'a');
    // The cast does what std::move does: it makes the argument an rvalue, so a move constructor is
    // chosen if there is one. The source is not used afterwards.
    ByteBuffer moved(static_cast<ByteBuffer&&>(copy));
    EXPECT_EQ(moved.GetLength(), 12);
    a.FreeData();
    a.FreeData();  // repeated frees are harmless
    EXPECT_EQ(a.WriteInt(3), 4);  // and the buffer is usable again
    // Assigns over a buffer that was freed and written again; the bytes compared include the 'z'
    // set above.
    a = moved;
    EXPECT_EQ(HexOf(Bytes(a)), HexOf(Bytes(moved)));
}
