/*
 * Drives a cache store through its whole life over real folders: a page cache, a download store
 * and, in some tests, a temporary cache that is asked before the page cache. Each is a catalogue
 * with its own folder, limit and index file. The tests write a file where the store expects it and
 * then record it with Add or AddDownload, in that order, because recording measures the file.
 * Results are checked through lookups, sizes and the files left on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "net/CacheEntry.h"
#include "net/CacheFileName.h"
#include "net/CacheManager.h"
#include "support/TempFolder.h"
#include "support/TestSupport.h"
#include "zelcore/ZelRef.h"

namespace {

const ZELDATETIME kNoDate = {};
// 5 MiB, or 5242880 bytes, so the small files of the tests stay far below it.
constexpr int32_t kLimit = 0x500000;

// A save folder with the page cache, the download store and a folder for a
// temporary cache, and a manager on the first two.
class CacheManagerTest : public ::testing::Test {
protected:
    // All three folders are made, but the temporary cache stays closed, so each test begins with
    // the page cache serving alone.
    void SetUp() override {
        for (const char* f : {"Catch", "Download", "Temp"}) std::filesystem::create_directory(m_save.OsPath(f));
        ASSERT_EQ(m_store->OpenCache(m_save.Path("Catch"), kLimit), 0);
        ASSERT_EQ(m_store->OpenDownloadStore(m_save.Path("Download"), kLimit), 0);
    }

    // The file of url in folder, written with n bytes.
    void Put(const char* folder, const char16_t* url, size_t n) {
        // Writes the file and nothing more; the store does not know of it until it is added. Some
        // tests rely on that gap.
        m_save.Write(File(folder, url), std::string(n, 'x'));
    }
    std::string File(const char* folder, const char16_t* url) const {
        return std::string(folder) + "/" + ToUtf8(CacheFileName(url));
    }
    bool Exists(const char* folder, const char16_t* url) const {
        return std::filesystem::exists(m_save.OsPath(File(folder, url)));
    }
    ZelString PathOf(const char* folder, const char16_t* url) const { return m_save.Path(File(folder, url)); }
    // "http://h/a" of 10 bytes in the page cache, "http://h/d" of 10 in the
    // download store.
    void StoreOneOfEach() {
        // The file comes first, as the add needs its size.
        Put("Catch", u"http://h/a", 10);
        ASSERT_EQ(m_store->Add(u"http://h/a", kNoDate), 0);
        Put("Download", u"http://h/d", 10);
        ASSERT_EQ(m_store->AddDownload(u"http://h/d", kNoDate), 0);
    }

    // Declared before the store, so it is destroyed after it: the store saves its indexes on
    // release and needs the folders to be there still.
    TempFolder m_save;
    ZelRef<CacheStore> m_store = ZelRef<CacheStore>::Adopt(CacheManager::Create());
};

}  // namespace

TEST_F(CacheManagerTest, WithoutTemporaryCacheThePageCacheServes) {
    // The folder is reported with a separator at its end, although it was opened without one.
    EXPECT_EQ(m_store->GetCacheFolder(), m_save.Path("Catch") + u"\\");
    EXPECT_EQ(m_store->GetTempFolder(), ZelString());
    EXPECT_EQ(m_store->GetCacheLimit(), kLimit);
    EXPECT_EQ(m_store->GetTempLimit(), 0);
    // There is no temporary cache whose limit could be set.
    EXPECT_EQ(m_store->SetTempLimit(10), -1);

    ZelString path;
    ASSERT_EQ(m_store->GetFilePath(u"http://h/a", path), 0);
    EXPECT_EQ(path, PathOf("Catch", u"http://h/a"));
    // The order a caller follows: ask for the path, write the response there, then add it.
    Put("Catch", u"http://h/a", 40);
    EXPECT_EQ(m_store->Add(u"http://h/a", kNoDate), 0);
    EXPECT_EQ(m_store->GetCacheSize(), 40);
    EXPECT_EQ(m_store->Touch(u"http://h/a"), 0);
    CacheEntry e;
    EXPECT_EQ(m_store->Lookup(u"http://h/a", e, CacheCatalog::kLookUpAndTouch), 1);
    EXPECT_EQ(e.size, 40);

    // The one entry has exactly 40 bytes and is still removed, so a cache that just reaches its
    // limit is not left full.
    EXPECT_EQ(m_store->SetCacheLimit(40), 0) << "trims at once";
    EXPECT_EQ(m_store->GetCacheSize(), 0);
    EXPECT_EQ(m_store->Reserved(), -1);
}

TEST_F(CacheManagerTest, TemporaryCacheComesFirst) {
    Put("Catch", u"http://h/page-only", 10);
    Put("Catch", u"http://h/both", 11);
    ASSERT_EQ(m_store->Add(u"http://h/page-only", kNoDate), 0);
    ASSERT_EQ(m_store->Add(u"http://h/both", kNoDate), 0);

    // Opened after the two adds, so those entries belong to the page cache alone.
    ASSERT_EQ(m_store->OpenTempCache(m_save.Path("Temp"), 1000), 0);
    EXPECT_EQ(m_store->GetTempFolder(), m_save.Path("Temp") + u"\\");
    ZelString path;
    ASSERT_EQ(m_store->GetFilePath(u"http://h/both", path), 0);
    EXPECT_EQ(path, PathOf("Temp", u"http://h/both")) << "responses are written to the temporary cache";
    Put("Temp", u"http://h/both", 12);
    ASSERT_EQ(m_store->Add(u"http://h/both", kNoDate), 0);
    EXPECT_EQ(m_store->GetTempSize(), 12);
    // Still 10 + 11: the add went to the temporary cache and left the page cache's copy of "both"
    // as it was.
    EXPECT_EQ(m_store->GetCacheSize(), 21);

    CacheEntry e;
    ASSERT_EQ(m_store->Lookup(u"http://h/both", e, CacheCatalog::kLookUp), 1);
    EXPECT_EQ(e.path, PathOf("Temp", u"http://h/both"));
    ASSERT_EQ(m_store->Lookup(u"http://h/page-only", e, CacheCatalog::kLookUp), 1);
    EXPECT_EQ(e.path, PathOf("Catch", u"http://h/page-only"));
    // The temporary cache does not hold this URL, so the touch has to go on to the page cache.
    EXPECT_EQ(m_store->Touch(u"http://h/page-only"), 0);
    // A fresh entry, so the path checked below can only come from this failed lookup.
    CacheEntry miss;
    EXPECT_EQ(m_store->Lookup(u"http://h/none", miss, CacheCatalog::kLookUp), 0);
    EXPECT_EQ(miss.path, PathOf("Catch", u"http://h/none")) << "the page cache is asked last";

    // A response too large for the temporary cache is not recorded against
    // the page cache's older copy either.
    Put("Temp", u"http://h/page-only", 251);
    EXPECT_EQ(m_store->Add(u"http://h/page-only", kNoDate), -1);
    ASSERT_EQ(m_store->Lookup(u"http://h/page-only", e, CacheCatalog::kLookUp), 1);
    EXPECT_EQ(e.size, 10);
    EXPECT_EQ(e.path, PathOf("Catch", u"http://h/page-only"));

    // Invalidation reaches both catalogues and always answers 0.
    EXPECT_EQ(m_store->Lookup(u"http://h/both", e, CacheCatalog::kInvalidate), 0);
    EXPECT_EQ(m_store->Lookup(u"http://h/both", e, CacheCatalog::kLookUp), 0);
    EXPECT_EQ(m_store->GetTempSize(), 0);
    EXPECT_EQ(m_store->GetCacheSize(), 10);

    Put("Temp", u"http://h/t", 5);
    ASSERT_EQ(m_store->Add(u"http://h/t", kNoDate), 0);
    EXPECT_EQ(m_store->CloseTempCache(), 0);
    EXPECT_EQ(m_store->GetTempFolder(), ZelString());
    EXPECT_EQ(m_store->GetTempSize(), 0);
    // One record with a URL of 10 units, 90 bytes in all; the invalidated "both" is not written.
    EXPECT_EQ(m_save.Read("Temp/VekCatch.DAT").size(), 4u + 2u * 10u + 66u) << "saved at the close";
    EXPECT_EQ(m_store->Lookup(u"http://h/t", e, CacheCatalog::kLookUp), 0);
    ASSERT_EQ(m_store->GetFilePath(u"http://h/t", path), 0);
    EXPECT_EQ(path, PathOf("Catch", u"http://h/t"));
}

TEST_F(CacheManagerTest, DownloadStore) {
    CacheEntry e;
    EXPECT_EQ(m_store->LookupDownload(u"http://h/f.zip", e), 0);
    EXPECT_EQ(e.path, PathOf("Download", u"http://h/f.zip")) << "where the partial file goes";
    // Removing a URL that is not recorded counts as success.
    EXPECT_EQ(m_store->RemoveDownload(u"http://h/f.zip"), 0);

    // Partial downloads are kept whatever their size, above the limit too.
    Put("Download", u"http://h/f.zip", size_t(kLimit) + 1);
    const ZELDATETIME date = {2020, 2, 2, 0, 2, 2, 2};
    ASSERT_EQ(m_store->AddDownload(u"http://h/f.zip", date), 0);
    ASSERT_EQ(m_store->LookupDownload(u"http://h/f.zip", e), 1);
    EXPECT_EQ(e.size, kLimit + 1);
    EXPECT_EQ(e.date.year, 2020);
    EXPECT_EQ(m_store->GetCacheSize(), 0) << "the page cache is another catalogue";

    // Written but not added, so the store has no record of this file.
    Put("Download", u"http://h/other", 3);
    // Unlike CacheIndex::RemoveAt, this deletes the file along with its entry.
    EXPECT_EQ(m_store->RemoveDownload(u"http://h/f.zip"), 0);
    EXPECT_FALSE(Exists("Download", u"http://h/f.zip"));
    EXPECT_TRUE(Exists("Download", u"http://h/other")) << "an unknown URL deletes nothing";
    EXPECT_EQ(m_store->RemoveDownload(u"http://h/other"), 0);
    EXPECT_TRUE(Exists("Download", u"http://h/other"));
    EXPECT_EQ(m_store->LookupDownload(u"http://h/f.zip", e), 0);
}

TEST_F(CacheManagerTest, DisabledStoreKeepsAndServesNothing) {
    StoreOneOfEach();
    ASSERT_EQ(m_store->Disable(), 0);

    CacheEntry e;
    ZelString path;
    EXPECT_EQ(m_store->Lookup(u"http://h/a", e, CacheCatalog::kLookUp), 0);
    EXPECT_EQ(m_store->GetFilePath(u"http://h/b", path), -1);
    // With the file in place, the refused add below can only be due to the store being disabled.
    Put("Catch", u"http://h/b", 10);
    EXPECT_EQ(m_store->Add(u"http://h/b", kNoDate), -1);
    EXPECT_EQ(m_store->Touch(u"http://h/a"), -1);
    EXPECT_EQ(m_store->LookupDownload(u"http://h/d", e), 0);
    EXPECT_EQ(m_store->AddDownload(u"http://h/d", kNoDate), -1);
    // Answers 0 as for an unknown URL, yet the file must stay.
    EXPECT_EQ(m_store->RemoveDownload(u"http://h/d"), 0);
    EXPECT_TRUE(Exists("Download", u"http://h/d"));
    EXPECT_EQ(m_store->GetCacheSize(), 10) << "what was kept stays";

    // The entries come back without opening anything again, so disabling hides them and does not
    // drop them.
    ASSERT_EQ(m_store->Enable(), 0);
    EXPECT_EQ(m_store->Lookup(u"http://h/a", e, CacheCatalog::kLookUp), 1);
    EXPECT_EQ(m_store->LookupDownload(u"http://h/d", e), 1);
}

TEST_F(CacheManagerTest, ReleaseSavesEveryIndex) {
    StoreOneOfEach();
    ASSERT_EQ(m_store->OpenTempCache(m_save.Path("Temp"), 1000), 0);
    // Gives up the test's reference to the store, which must write the indexes before it goes;
    // nothing before this line asks for a save.
    m_store = nullptr;
    for (const char* folder : {"Catch", "Download"})
        EXPECT_EQ(m_save.Read(std::string(folder) + "/VekCatch.DAT").size(), 4u + 2u * 10u + 66u) << folder;
    // Even an index without entries is written, as a count of 0.
    EXPECT_EQ(m_save.Read("Temp/VekCatch.DAT"), std::string(4, '\0'));
}
