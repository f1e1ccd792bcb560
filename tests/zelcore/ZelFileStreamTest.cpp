/*
 * Checks how file streams open, count, seek and refuse, working on real files in a temporary
 * folder that each test makes for itself. Contents go in through the stream or the folder helper
 * and are read back through the other where possible, so a stream is not judged by its own reading
 * alone. The later tests cover paths that must not be opened: writes that pass through a parent
 * folder, and named pipes, which could block the caller.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <iterator>
#include <string>
#include <thread>

#include "support/TempFolder.h"
#include "support/TestSupport.h"
#include "zelcore/ZELDATETIME.h"
#include "zelcore/ZelIniFile.h"
#include "zelcore/ZelOSUtil.h"
#include "zelcore/ZelStream.h"

namespace {

// Opens path in mode, writes text, closes; false when it does not open.
bool WriteText(const ZelString& path, int32_t mode, const std::string& text) {
    // Create gives null when it refuses, which callers use to tell a failed open from a failed
    // write. With an item size of 1, the count Write returns is a number of bytes.
    ZelStream* s = ZelStream::Create(path, mode);
    if (!s) return false;
    EXPECT_EQ(s->Write(text.data(), 1, int32_t(text.size())), int32_t(text.size()));
    EXPECT_EQ(s->Close(), 0);
    s->Release();
    return true;
}

}  // namespace

TEST(ZelFileStream, ModesCreateTruncateAppendAndRead) {
    TempFolder dir;
    ZelString path = dir.Path("f.bin");
    EXPECT_EQ(ZelStream::Create(path, ZelStream::kRead), nullptr) << "mode 0 needs an existing file";

    ASSERT_TRUE(WriteText(dir.Path("new.log"), ZelStream::kAppend, "a"));  // append creates
    EXPECT_EQ(dir.Read("new.log"), "a");

    ASSERT_TRUE(WriteText(path, ZelStream::kCreate, "abcdef"));
    ASSERT_TRUE(WriteText(path, ZelStream::kAppend, "gh"));
    EXPECT_EQ(dir.Read("f.bin"), "abcdefgh");
    struct stat st;
    ASSERT_EQ(stat(dir.OsPath("f.bin").c_str(), &st), 0);
    // 0600 lets the owner alone read and write a file the stream has created.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    ZelStream* r = ZelStream::Create(path, ZelStream::kRead);
    ASSERT_NE(r, nullptr);
    char buf[8] = {};
    // The arguments are item size and item count, and the result counts items: 2 items of 3 bytes
    // take 6 of the 8 bytes.
    EXPECT_EQ(r->Read(buf, 3, 2), 2);  // whole items of 3 bytes
    EXPECT_EQ(std::string(buf, 6), "abcdef");
    EXPECT_EQ(r->Read(buf, 3, 2), 0) << "only 2 bytes are left: no whole item";
    EXPECT_EQ(r->Write("x", 1, 1), 0) << "a read stream does not write";
    EXPECT_EQ(r->Seek(0, ZelStream::kSeekEnd), 0);
    EXPECT_EQ(r->Tell(), 8);
    // From the end at 8, going back 3 gives 5.
    EXPECT_EQ(r->Seek(-3, ZelStream::kSeekCur), 0);
    EXPECT_EQ(r->Tell(), 5);
    EXPECT_EQ(r->Seek(-1, ZelStream::kSeekSet), -1);
    // 7 is no known origin, and the seek is refused like the one before the start.
    EXPECT_EQ(r->Seek(0, 7), -1);
    r->Release();

    ASSERT_TRUE(WriteText(path, ZelStream::kCreate, "z"));  // mode 1 truncates
    EXPECT_EQ(dir.Read("f.bin"), "z");

    EXPECT_EQ(ZelStream::Create(path, 3), nullptr);
    EXPECT_EQ(ZelStream::Create(dir.Path(), ZelStream::kRead), nullptr) << "a folder is not a file";
    EXPECT_EQ(ZelStream::Create(ZelString(), ZelStream::kRead), nullptr);
}

TEST(ZelFileStream, ProgramPathsUseBackslashes) {
    TempFolder dir;
    dir.Write("p.txt", "xy");
    ZelString path = dir.Path("p.txt");
    ASSERT_EQ(path.GetBuffer()[0], u'\\');  // a leading "\" is the root
    ZelStream* r = ZelStream::Create(path, ZelStream::kRead);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ReadInt(), 0) << "two bytes hold no 32-bit integer";
    r->Release();
}

TEST(ZelFileStream, WritesRefuseParentComponents) {
    TempFolder dir;
    // The folder has to exist. Without it the system itself would fail to resolve sub/../victim,
    // and the refusals below would prove nothing.
    ASSERT_EQ(mkdir(dir.OsPath("sub").c_str(), 0700), 0);
    dir.Write("victim", "keep");
    dir.Write("a..b", "dots inside a name are fine");
    ZelString escape = dir.Path("sub") + u"\\..\\victim";
    ZelString slashEscape = dir.Path("sub") + u"/../victim";
    // A valid date, so that the -1 below comes from the path.
    ZELDATETIME date = {2001, 2, 3, 0, 4, 5, 6};
    // Both separators are tried, since either one can set off a ".." component.
    for (const ZelString& path : {escape, slashEscape}) {
        EXPECT_EQ(ZelStream::Create(path, ZelStream::kCreate), nullptr) << path;
        EXPECT_EQ(ZelStream::Create(path, ZelStream::kAppend), nullptr) << path;
        EXPECT_EQ(ZelOSUtil::DeleteFile(path), -1) << path;
        EXPECT_EQ(ZelOSUtil::SetPathDateTime(path, &date), -1) << path;
    }
    EXPECT_EQ(ZelOSUtil::CreateFolder(dir.Path("sub") + u"\\..\\made"), -1);
    // Opening with kCreate would have emptied the file, so the old text shows that the path was
    // refused before any open.
    EXPECT_EQ(dir.Read("victim"), "keep");

    // Reading may name a parent; a ".." inside a name is no component.
    ZelStream* r = ZelStream::Create(escape, ZelStream::kRead);
    ASSERT_NE(r, nullptr);
    r->Release();
    EXPECT_TRUE(WriteText(dir.Path("a..b"), ZelStream::kCreate, "ok"));
    EXPECT_EQ(ZelOSUtil::DeleteFile(dir.Path("a..b")), 0);
}

TEST(ZelFileStream, ANamedPipeIsRefusedWithoutWaitingForItsOtherEnd) {
    TempFolder dir;
    // A plain blocking open of a named pipe waits until the other end is opened too, which could
    // be forever.
    ASSERT_EQ(mkfifo(dir.OsPath("pipe").c_str(), 0600), 0);
    ZelIniFile* ini = ZelIniFile::Create();
    const std::function<bool()> opens[] = {
        [&] { return ZelStream::Create(dir.Path("pipe"), ZelStream::kRead) != nullptr; },
        [&] { return ZelStream::Create(dir.Path("pipe"), ZelStream::kCreate) != nullptr; },
        [&] { return ZelStream::Create(dir.Path("pipe"), ZelStream::kAppend) != nullptr; },
        [&] { return ini->LoadFmFile(dir.Path("pipe")) == 0; },
    };
    // Each open runs on its own thread, so that one that blocks fails the test after five seconds
    // instead of hanging it.
    for (size_t i = 0; i < std::size(opens); ++i) {
        SCOPED_TRACE(i);
        std::promise<bool> opened;
        std::future<bool> result = opened.get_future();
        // The lambda refers to locals of this loop pass, and a thread destroyed unjoined ends the
        // process, so both branches below join.
        std::thread worker([&] { opened.set_value(opens[i]()); });
        bool returned = result.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        EXPECT_TRUE(returned) << "the open waits for the pipe's other end";
        if (!returned) {
            // Become the other end (either way round), so that the open returns.
            int reader = open(dir.OsPath("pipe").c_str(), O_RDONLY | O_NONBLOCK);
            // The order matters: a non-blocking open for writing fails while the pipe has no
            // reader, whereas one for reading succeeds at once. Both ends stay open until the
            // worker has joined.
            int writer = open(dir.OsPath("pipe").c_str(), O_WRONLY | O_NONBLOCK);
            worker.join();
            if (writer >= 0) close(writer);
            if (reader >= 0) close(reader);
        } else {
            worker.join();
        }
        // True would mean that the open succeeded; being refused quickly is not enough by itself.
        EXPECT_FALSE(result.get()) << "a pipe is not a file";
    }
    ini->Release();
}
