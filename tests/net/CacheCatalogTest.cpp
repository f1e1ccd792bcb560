#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "net/CacheCatalog.h"
#include "net/CacheFileName.h"
#include "net/IndexFile.h"
#include "support/TempFolder.h"
#include "support/TestSupport.h"
#include "zelcore/ZelRef.h"

namespace {

const ZELDATETIME kNoDate = {};
const ZELDATETIME kLastModified = {2019, 7, 1, 1, 10, 20, 30};

using Catalog = ZelRef<CacheCatalog>;

Catalog Make(CacheCatalog::Kind kind = CacheCatalog::kResponses) {
    return Catalog::Adopt(CacheCatalog::Create(kind));
}

// Writes the cache file of url in dir with n bytes.
void Put(const TempFolder& dir, const char16_t* url, size_t n) {
    dir.Write(ToUtf8(CacheFileName(url)), std::string(n, 'x'));
}

bool Exists(const TempFolder& dir, const char16_t* url) {
    return std::filesystem::exists(dir.OsPath(ToUtf8(CacheFileName(url))));
}

// The files an index of records (url, size, access day of May 2024) and
// the index itself, written to dir.
struct Stored {
    const char16_t* url;
    int32_t size;
    int32_t day;
};
void Seed(const TempFolder& dir, const std::vector<Stored>& records) {
    IndexFile f;
    f.Int(int32_t(records.size()));
    for (const Stored& r : records) {
        f.Record(r.url, r.size, kNoDate, {2024, 5, r.day, 0, 12, 0, 0});
        Put(dir, r.url, size_t(r.size));
    }
    dir.Write("VekCatch.DAT", f.Bytes());
}

std::vector<std::string> Kept(const TempFolder& dir, const std::vector<Stored>& records) {
    std::vector<std::string> out;
    for (const Stored& r : records)
        if (Exists(dir, r.url)) out.push_back(ToUtf8(r.url));
    return out;
}

}  // namespace

TEST(CacheCatalog, OpenCloseAndTheIndexFile) {
    TempFolder dir;
    Catalog c = Make();
    ASSERT_EQ(c->Open(dir.Path(), 1000), 0);
    EXPECT_EQ(c->GetFolder(), dir.Path() + u"\\") << "the folder gets its closing separator";
    EXPECT_EQ(c->GetLimit(), 1000);
    Put(dir, u"http://h/a.gif", 10);
    ASSERT_EQ(c->Add(u"http://h/a.gif", kLastModified), 0);
    EXPECT_EQ(c->Close(), 0);
    EXPECT_EQ(c->GetFolder(), ZelString());
    EXPECT_EQ(c->GetEntryCount(), 0);
    EXPECT_EQ(dir.Read("VekCatch.DAT").size(), 4u + 2u * 14u + 66u);

    // With the separator given: the same index.
    ASSERT_EQ(c->Open(dir.Path() + u"\\", 1000), 0);
    EXPECT_EQ(c->GetEntryCount(), 1);
    EXPECT_EQ(c->GetTotalSize(), 10);

    // Opening another folder saves the first; so does the last release.
    TempFolder other;
    Put(dir, u"http://h/b", 20);
    ASSERT_EQ(c->Add(u"http://h/b", kNoDate), 0);
    ASSERT_EQ(c->Open(other.Path(), 1000), 0);
    EXPECT_EQ(c->GetEntryCount(), 0);
    Put(other, u"http://h/c", 5);
    ASSERT_EQ(c->Add(u"http://h/c", kNoDate), 0);
    c = nullptr;
    Catalog again = Make();
    ASSERT_EQ(again->Open(dir.Path(), 1000), 0);
    EXPECT_EQ(again->GetEntryCount(), 2);
    ASSERT_EQ(again->Open(other.Path(), 1000), 0);
    EXPECT_EQ(again->GetEntryCount(), 1);

    // An empty folder would be the root of the file system.
    EXPECT_EQ(again->Open(ZelString(), 1000), -1);
    EXPECT_EQ(again->GetFolder(), ZelString());
    EXPECT_FALSE(std::filesystem::exists("/VekCatch.DAT"));
    ASSERT_EQ(again->Open(other.Path(), 1000), 0);
    EXPECT_EQ(again->GetEntryCount(), 1) << "the refused open saved the folder open before";

    // A damaged index opens empty and is replaced at the close.
    again = nullptr;
    other.Write("VekCatch.DAT", std::string(7, '\x7f'));
    Catalog third = Make();
    ASSERT_EQ(third->Open(other.Path(), 1000), 0);
    EXPECT_EQ(third->GetEntryCount(), 0);
    EXPECT_TRUE(Exists(other, u"http://h/c")) << "files of a lost index stay on disk";
    EXPECT_EQ(third->Close(), 0);
    EXPECT_EQ(other.Read("VekCatch.DAT"), std::string(4, '\0'));
}

// A run that changes nothing in a catalogue leaves its index file alone (a
// save would put a new file in its place); a touch writes it.
TEST(CacheCatalog, AnUnchangedIndexIsNotWrittenAtTheClose) {
    TempFolder dir;
    Seed(dir, {{u"http://h/a", 10, 7}, {u"http://h/b", 5, 6}});
    auto inode = [&] {
        struct stat st = {};
        stat(dir.OsPath("VekCatch.DAT").c_str(), &st);
        return st.st_ino;
    };
    const ino_t seeded = inode();
    Catalog c = Make();
    CacheEntry e;
    ASSERT_EQ(c->Open(dir.Path(), 1000), 0);
    ASSERT_EQ(c->Lookup(u"http://h/b", e, CacheCatalog::kLookUp), 1);
    EXPECT_EQ(c->Close(), 0);
    EXPECT_EQ(inode(), seeded);
    ASSERT_EQ(c->Open(dir.Path(), 1000), 0);
    ASSERT_EQ(c->Lookup(u"http://h/b", e, CacheCatalog::kLookUpAndTouch), 1);
    EXPECT_EQ(c->Close(), 0);
    EXPECT_NE(inode(), seeded);
    ASSERT_EQ(c->Open(dir.Path(), 1000), 0);
    EXPECT_EQ(c->Lookup(u"http://h/b", e, CacheCatalog::kLookUp), 0) << "the touch was saved";
}

TEST(CacheCatalog, ClosedCatalogueRefuses) {
    TempFolder dir;
    Put(dir, u"u", 3);
    Catalog c = Make();
    CacheEntry entry;
    entry.path = u"kept";
    ZelString path = u"kept";
    EXPECT_EQ(c->GetFilePath(u"u", path), -1);
    EXPECT_EQ(path, ZelString(u"kept"));
    EXPECT_EQ(c->Lookup(u"u", entry, CacheCatalog::kLookUp), -1);
    EXPECT_EQ(entry.path, ZelString(u"kept"));
    EXPECT_EQ(c->Add(u"u", kNoDate), -1);
    EXPECT_EQ(c->Touch(u"u"), -1);
    EXPECT_EQ(c->Remove(u"u"), -1);
    EXPECT_EQ(c->SetLimit(5), -1);
    EXPECT_EQ(c->GetLimit(), 0);
    EXPECT_EQ(c->GetTotalSize(), 0);
    EXPECT_EQ(c->Trim(), 0);
    EXPECT_EQ(c->Close(), 0);
    EXPECT_TRUE(Exists(dir, u"u"));
}

TEST(CacheCatalog, LookupModes) {
    TempFolder dir;
    Seed(dir, {{u"http://h/old.gif", 50, 1}, {u"http://h/p", 70, 2}});
    Catalog c = Make();
    ASSERT_EQ(c->Open(dir.Path(), 100000), 0);
    ZelString expectedPath = dir.Path(ToUtf8(CacheFileName(u"http://h/old.gif")));

    CacheEntry miss;
    miss.size = 99;
    EXPECT_EQ(c->Lookup(u"http://h/none.png", miss, CacheCatalog::kLookUp), -1);
    EXPECT_EQ(miss.path, dir.Path("http___h_none_png.png")) << "where the caller may write the file";
    EXPECT_EQ(miss.size, 99) << "nothing else of the entry changes";

    // Another spelling finds the entry and names the same file.
    Put(dir, u"http://h/old.gif", 55);  // it grew since it was recorded
    CacheEntry hit;
    EXPECT_EQ(c->Lookup(u"HTTP://H/Old.GIF", hit, CacheCatalog::kLookUp), 1);
    EXPECT_EQ(hit.url, ZelString(u"http://h/old.gif"));
    EXPECT_EQ(hit.path, expectedPath);
    EXPECT_EQ(hit.size, 55) << "the file's length now";
    EXPECT_EQ(hit.accessTime.day, 1);
    EXPECT_EQ(c->GetTotalSize(), 120) << "a plain lookup records nothing";

    // Touching answers the place the entry had and moves it to today.
    EXPECT_EQ(c->Lookup(u"http://h/old.gif", hit, CacheCatalog::kLookUpAndTouch), 1);
    EXPECT_EQ(hit.accessTime.day, 1) << "the copy is taken before the touch";
    EXPECT_EQ(c->Lookup(u"http://h/old.gif", hit, CacheCatalog::kLookUp), 0);
    EXPECT_EQ(c->GetTotalSize(), 125) << "measured again";

    // Invalidation empties the file, drops the entry and fills in nothing.
    CacheEntry untouched;
    EXPECT_EQ(c->Lookup(u"http://h/old.gif", untouched, CacheCatalog::kInvalidate), -1);
    EXPECT_EQ(untouched.path, ZelString());
    EXPECT_TRUE(Exists(dir, u"http://h/old.gif"));
    EXPECT_EQ(dir.Read(ToUtf8(CacheFileName(u"http://h/old.gif"))), "");
    EXPECT_EQ(c->GetTotalSize(), 70);
    CacheEntry later;
    EXPECT_EQ(c->Lookup(u"http://h/old.gif", later, CacheCatalog::kLookUp), -1);
    EXPECT_EQ(later.path, expectedPath);

    // A file that is gone or empty is a miss that drops its entry.
    for (const char* how : {"gone", "empty"}) {
        Put(dir, u"http://h/p", 70);
        ASSERT_EQ(c->Add(u"http://h/p", kNoDate), 0);
        std::string name = ToUtf8(CacheFileName(u"http://h/p"));
        if (std::string(how) == "gone") std::filesystem::remove(dir.OsPath(name));
        else dir.Write(name, "");
        CacheEntry e;
        EXPECT_EQ(c->Lookup(u"http://h/p", e, CacheCatalog::kLookUpAndTouch), -1) << how;
        EXPECT_EQ(e.path, dir.Path(name)) << how;
        EXPECT_EQ(c->GetEntryCount(), 0) << how;
        EXPECT_EQ(c->GetTotalSize(), 0) << how;
    }
}

TEST(CacheCatalog, TrimEvictsTheSmallestOfTheOldestDayFirst) {
    const std::vector<Stored> records = {
        {u"d3-big", 400, 3}, {u"d3-small", 100, 3}, {u"d2-big", 300, 2}, {u"d2-small", 100, 2}, {u"d1", 50, 1},
    };
    struct Case {
        int32_t limit;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {951, {"d3-big", "d3-small", "d2-big", "d2-small", "d1"}},  // one byte below the limit: nothing goes
        {950, {"d3-big", "d3-small", "d2-big", "d2-small"}},        // at the limit: something goes
        {901, {"d3-big", "d3-small", "d2-big", "d2-small"}},
        {900, {"d3-big", "d3-small", "d2-big"}},  // the total must end below it
        {700, {"d3-big", "d3-small"}},
        {1, {}},
        {0, {}},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        Seed(dir, records);
        Catalog cat = Make();
        ASSERT_EQ(cat->Open(dir.Path(), 1 << 20), 0);
        ASSERT_EQ(cat->GetTotalSize(), 950);
        EXPECT_EQ(cat->SetLimit(c.limit), 0);
        EXPECT_EQ(Kept(dir, records), c.kept) << c.limit;
        EXPECT_EQ(cat->GetEntryCount(), int32_t(c.kept.size())) << c.limit;
        EXPECT_LT(cat->GetTotalSize(), c.limit > 0 ? c.limit : 1) << c.limit;
    }
    // Opening trims to the limit given.
    TempFolder dir;
    Seed(dir, records);
    Catalog cat = Make();
    ASSERT_EQ(cat->Open(dir.Path(), 700), 0);
    EXPECT_EQ(Kept(dir, records), (std::vector<std::string>{"d3-big", "d3-small"}));
}

TEST(CacheCatalog, AddRecordsReplacesAndSparesWhatItAdded) {
    TempFolder dir;
    Seed(dir, {{u"old-a", 300, 1}, {u"old-b", 200, 1}});
    Catalog c = Make();
    ASSERT_EQ(c->Open(dir.Path(), 1000), 0);

    EXPECT_EQ(c->Add(u"http://h/x", kNoDate), -1) << "the caller writes the file first";
    EXPECT_EQ(c->Add(ZelString(std::u16string(290, u'x').c_str()), kNoDate), -1);
    EXPECT_EQ(c->Add(u"", kNoDate), -1) << "an empty URL names the folder";

    Put(dir, u"http://h/x", 100);
    ASSERT_EQ(c->Add(u"HTTP://H/X", kLastModified), 0);
    CacheEntry e;
    ASSERT_EQ(c->Lookup(u"http://h/x", e, CacheCatalog::kLookUp), 0) << "today's entry comes first";
    EXPECT_EQ(e.date.year, 2019);
    EXPECT_EQ(c->GetTotalSize(), 600);

    // Adding a URL again replaces its entry: the total moves by the change.
    Put(dir, u"http://h/x", 250);
    ASSERT_EQ(c->Add(u"http://h/x", kNoDate), 0);
    EXPECT_EQ(c->GetEntryCount(), 3);
    EXPECT_EQ(c->GetTotalSize(), 750);

    // Reaching the limit evicts from the end.
    Put(dir, u"http://h/big", 250);
    ASSERT_EQ(c->Add(u"http://h/big", kNoDate), 0);  // 1000: old-b goes
    Put(dir, u"http://h/tiny", 1);
    ASSERT_EQ(c->Add(u"http://h/tiny", kNoDate), 0);
    EXPECT_FALSE(Exists(dir, u"old-b"));
    EXPECT_TRUE(Exists(dir, u"old-a"));
    EXPECT_EQ(c->GetTotalSize(), 801);

    // A response over a quarter of the limit is not kept: its file goes, and
    // so does the entry of the older copy it overwrote; the rest stays.
    Put(dir, u"http://h/x", 251);
    EXPECT_EQ(c->Add(u"http://h/x", kNoDate), -2);
    EXPECT_FALSE(Exists(dir, u"http://h/x"));
    EXPECT_EQ(c->Lookup(u"http://h/x", e, CacheCatalog::kLookUp), -1);
    EXPECT_EQ(c->GetEntryCount(), 3);
    EXPECT_EQ(c->GetTotalSize(), 551);
    EXPECT_TRUE(Exists(dir, u"old-a"));
    Put(dir, u"http://h/y", 250);
    EXPECT_EQ(c->Add(u"http://h/y", kNoDate), 0) << "a quarter is fine";

    // The entry just added is never evicted by its own add, even when it is
    // the smallest of today's and so the last.
    TempFolder today;
    Catalog t = Make();
    ASSERT_EQ(t->Open(today.Path(), 1000), 0);
    for (const char16_t* url : {u"a", u"b", u"c", u"d", u"e"}) {
        Put(today, url, *url == u'e' ? 1 : *url == u'd' ? 249 : 250);
        ASSERT_EQ(t->Add(url, kNoDate), 0) << ToUtf8(url);
    }
    EXPECT_TRUE(Exists(today, u"e"));
    EXPECT_FALSE(Exists(today, u"d")) << "the one before it went";
    EXPECT_EQ(t->GetTotalSize(), 751);
}

TEST(CacheCatalog, DownloadsAreKeptWhateverTheirSize) {
    TempFolder dir;
    Seed(dir, {{u"old", 300, 1}});
    Catalog c = Make(CacheCatalog::kDownloads);
    ASSERT_EQ(c->Open(dir.Path(), 1000), 0);
    Put(dir, u"http://h/iso", 1500);
    ASSERT_EQ(c->Add(u"http://h/iso", kNoDate), 0);
    EXPECT_TRUE(Exists(dir, u"http://h/iso")) << "the partial file being written stays";
    EXPECT_FALSE(Exists(dir, u"old"));
    EXPECT_EQ(c->GetTotalSize(), 1500);
    Put(dir, u"http://h/iso", 1600);  // appended to
    ASSERT_EQ(c->Add(u"http://h/iso", kNoDate), 0);
    EXPECT_EQ(c->GetTotalSize(), 1600);
    EXPECT_EQ(c->Trim(), 0);
    EXPECT_EQ(c->GetEntryCount(), 0) << "a trim of its own spares nothing";
}

TEST(CacheCatalog, TouchAndRemove) {
    TempFolder dir;
    Seed(dir, {{u"a", 10, 1}, {u"b", 20, 1}});
    Catalog c = Make();
    ASSERT_EQ(c->Open(dir.Path(), 1000), 0);
    EXPECT_EQ(c->Touch(u"unknown"), -1);
    EXPECT_EQ(c->Touch(u"A"), 0);
    CacheEntry e;
    EXPECT_EQ(c->Lookup(u"a", e, CacheCatalog::kLookUp), 0);
    EXPECT_EQ(c->GetTotalSize(), 30);

    std::filesystem::remove(dir.OsPath("b"));
    EXPECT_EQ(c->Touch(u"b"), -1);
    EXPECT_EQ(c->GetEntryCount(), 1);

    EXPECT_EQ(c->Remove(u"b"), -1);
    EXPECT_EQ(c->Remove(u"A"), 0);
    EXPECT_FALSE(Exists(dir, u"a"));
    EXPECT_EQ(c->GetEntryCount(), 0);
    EXPECT_EQ(c->GetTotalSize(), 0);
}
