/*
 * Drives a growing in-memory stream through writes, seeks and reads, then loads and saves it as a
 * file. One position serves reading and writing, so the steps of the first test depend on each
 * other.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/TempFolder.h"
#include "zelcore/ZelMemStream.h"

TEST(ZelMemStream, WriteSeekReadRoundTrip) {
    ZelMemStream* m = ZelMemStream::Create();
    EXPECT_EQ(m->GetSize(), 0);
    EXPECT_EQ(m->WriteInt(0x04030201), 1);
    EXPECT_EQ(m->Write("abcdef", 2, 3), 3);
    // 4 bytes of the integer and 3 items of 2 bytes make 10.
    EXPECT_EQ(m->Tell(), 10);
    ASSERT_EQ(m->GetSize(), 10);
    // The integer is stored lowest byte first.
    EXPECT_EQ(std::memcmp(m->GetData(), "\x01\x02\x03\x04" "abcdef", 10), 0);

    // Overwrite in the middle, then extend past the end.
    EXPECT_EQ(m->Seek(6, ZelMemStream::kSeekSet), 0);
    // Bytes 6 to 9 held "cdef"; replacing them ends exactly at the size, so nothing grows yet.
    EXPECT_EQ(m->Write("XYZW", 1, 4), 4);
    EXPECT_EQ(m->GetSize(), 10);
    EXPECT_EQ(m->Write("!", 1, 1), 1);
    EXPECT_EQ(m->GetSize(), 11);

    EXPECT_EQ(m->Seek(0, ZelMemStream::kSeekSet), 0);
    EXPECT_EQ(m->ReadInt(), 0x04030201);
    char buf[8] = {};
    EXPECT_EQ(m->Read(buf, 3, 5), 2) << "7 bytes left give 2 whole items";
    EXPECT_EQ(std::string(buf, 6), "abXYZW");
    // The position moves by whole items, from 4 to 10, and leaves the last byte unread.
    EXPECT_EQ(m->Tell(), 10);
    EXPECT_EQ(m->Seek(-11, ZelMemStream::kSeekEnd), 0);
    EXPECT_EQ(m->Seek(-1, ZelMemStream::kSeekCur), -1);
    EXPECT_EQ(m->Seek(12, ZelMemStream::kSeekSet), -1) << "no position past the end";
    // The refused seeks have not moved the position.
    EXPECT_EQ(m->Tell(), 0);
    m->Release();
}

TEST(ZelMemStream, FileLoadAndSave) {
    TempFolder dir;
    EXPECT_EQ(ZelMemStream::Create(dir.Path("missing")), nullptr);
    std::string bytes(40000, '\0');
    // Since 7 is odd, the pattern runs through all 256 byte values.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7);
    dir.Write("in.bin", bytes);

    ZelMemStream* m = ZelMemStream::Create(dir.Path("in.bin"));
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->GetSize(), int32_t(bytes.size()));
    EXPECT_EQ(m->Tell(), 0);
    EXPECT_EQ(std::memcmp(m->GetData(), bytes.data(), bytes.size()), 0);
    EXPECT_EQ(m->SaveToFile(dir.Path("out.bin")), 0);
    EXPECT_EQ(dir.Read("out.bin"), bytes);
    EXPECT_EQ(m->SaveToFile(dir.Path("no\\such\\folder")), -1);
    m->Release();

    ZelMemStream* empty = ZelMemStream::Create();
    // Saving an empty stream empties the file already there.
    EXPECT_EQ(empty->SaveToFile(dir.Path("in.bin")), 0);
    EXPECT_EQ(dir.Read("in.bin"), "");
    empty->Release();
}
