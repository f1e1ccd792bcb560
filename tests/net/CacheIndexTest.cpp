/*
 * Feeds index files built byte by byte to CacheIndex and checks what it keeps, in which order, and
 * what it writes back. The expected bytes come from a hand-written hex dump and from the IndexFile
 * builder, and the first test ties the two together, so the later tests can rely on the builder. A
 * typical test writes bytes into its own TempFolder, loads them, changes the index through
 * AddOrUpdate, Touch or RemoveAt, and compares the URLs in order with the running total. Entry
 * paths are derived from the folder of the loaded index file, so the data files a test needs go
 * into that same folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "net/CacheIndex.h"
#include "net/IndexFile.h"
#include "support/TempFolder.h"
#include "support/TestSupport.h"
#include "zelcore/ZelOSUtil.h"

namespace {

// Noon on Monday 6 May 2024; the fourth number is the day of the week, with Sunday as 0.
const ZELDATETIME kMay6 = {2024, 5, 6, 1, 12, 0, 0};
const ZELDATETIME kNoDate = {};

// Copying by iterators keeps the 0 bytes that fill most of an index file.
std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// The URLs of the index in its order.
std::vector<std::string> Urls(const CacheIndex& index) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < index.GetCount(); ++i) out.push_back(ToUtf8(index.GetAt(i)->url));
    return out;
}

// Compares the raw bytes, so a difference in any field counts, the day of the week included.
bool SameDate(const ZELDATETIME& a, const ZELDATETIME& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// An index loaded from bytes written to "VekCatch.DAT" in dir; the load's
// result in result.
void LoadBytes(const TempFolder& dir, const std::string& bytes, CacheIndex& index, int32_t* result = nullptr) {
    // The same name is written again on every call, so a test can run many cases in one folder,
    // each replacing the file of the case before.
    dir.Write("VekCatch.DAT", bytes);
    int32_t r = index.Load(dir.Path("VekCatch.DAT"));
    if (result) *result = r;
}

}  // namespace

// A file written out from the field table by hand: three records, the last
// two tied on day and size, one URL beyond ASCII.
const std::vector<uint8_t> kSampleIndex = Hex(
    "03000000"
    "03000000" "61003a00620000 00" "0a000000"
    "d1070000 02000000 03000000 06000000 04000000 05000000 06000000"
    "e8070000 05000000 07000000 02000000 08000000 00000000 00000000"
    "01000000" "ac200000" "07000000"
    "00000000 00000000 00000000 00000000 00000000 00000000 00000000"
    "e8070000 05000000 06000000 01000000 17000000 3b000000 3b000000"
    "01000000" "79000000" "07000000"
    "cf070000 0c000000 1f000000 05000000 17000000 3b000000 3c000000"
    "e8070000 05000000 06000000 01000000 00000000 00000000 01000000");

// Checks both directions against one set of bytes: the load must give back each field, and the
// save must reproduce the file, with the tied records in the order they had.
TEST(CacheIndex, RoundTripIsByteExact) {
    // Per record: 4 bytes of URL length L, 2L + 2 of UTF-16 text with a closing 0 unit that L does
    // not count, 4 of size and 28 for each of two dates. For "a:b", L is 3, which gives 72.
    ASSERT_EQ(kSampleIndex.size(), 4u + 72u + 68u + 68u) << "a record takes 2L + 66 bytes";
    const ZELDATETIME date1 = {2001, 2, 3, 6, 4, 5, 6}, access1 = {2024, 5, 7, 2, 8, 0, 0};
    const ZELDATETIME access2 = {2024, 5, 6, 1, 23, 59, 59};
    // The second of 60 has to survive the round trip, so a load may neither reject nor adjust a
    // date.
    const ZELDATETIME date3 = {1999, 12, 31, 5, 23, 59, 60}, access3 = {2024, 5, 6, 1, 0, 0, 1};
    IndexFile built;
    built.Int(3).Record(u"a:b", 10, date1, access1).Record(u"\u20ac", 7, kNoDate, access2).Record(u"y", 7, date3, access3);
    ASSERT_EQ(HexOf(reinterpret_cast<const uint8_t*>(built.Bytes().data()), built.Bytes().size()), HexOf(kSampleIndex))
        << "the builder the other tests use writes the same bytes";

    TempFolder dir;
    CacheIndex index;
    // Starts at a value no load here returns, so a result that is not set fails the check.
    int32_t result = -9;
    LoadBytes(dir, Bytes(kSampleIndex), index, &result);
    ASSERT_EQ(result, 0);
    ASSERT_EQ(index.GetCount(), 3);
    EXPECT_EQ(index.GetTotal(), 24);
    const CacheEntry* first = index.GetAt(0);
    EXPECT_EQ(first->url, ZelString(u"a:b"));
    // A record holds no path. It is made again from the URL, where the colon turns into an
    // underscore.
    EXPECT_EQ(first->path, dir.Path("a_b")) << "rebuilt in the index file's folder";
    EXPECT_EQ(first->size, 10);
    EXPECT_TRUE(SameDate(first->date, date1));
    EXPECT_TRUE(SameDate(first->accessTime, access1));
    EXPECT_EQ(index.GetAt(1)->url, ZelString(u"\u20ac"));
    EXPECT_TRUE(SameDate(index.GetAt(2)->date, date3));

    // Saving under another name leaves the loaded file alone, so the comparison below cannot read
    // the old bytes by mistake.
    ASSERT_EQ(index.Save(dir.Path("out.DAT")), 0);
    std::string saved = dir.Read("out.DAT");
    EXPECT_EQ(HexOf(reinterpret_cast<const uint8_t*>(saved.data()), saved.size()), HexOf(kSampleIndex));
    EXPECT_FALSE(std::filesystem::exists(dir.OsPath("out.DAT.tmp"))) << "the temporary file was renamed";
    struct stat st;
    ASSERT_EQ(stat(dir.OsPath("out.DAT").c_str(), &st), 0);
    // The mask drops the file type bits; what remains must be read and write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // An index that was never loaded can be saved too.
    CacheIndex empty;
    ASSERT_EQ(empty.Save(dir.Path("empty.DAT")), 0);
    EXPECT_EQ(dir.Read("empty.DAT"), std::string(4, '\0')) << "a count of 0 and nothing else";
}

// A file may list its records in any order and any case. The load lower-cases the URLs, merges
// duplicates and sorts, so six records become five entries here.
TEST(CacheIndex, LoadPutsEntriesInIndexOrder) {
    TempFolder dir;
    IndexFile f;
    f.Int(6)
        .Record(u"small-old", 5, kNoDate, {2024, 5, 6, 1, 23, 0, 0})
        .Record(u"big-old", 900, kNoDate, {2024, 5, 6, 1, 1, 0, 0})
        .Record(u"small-new", 1, kNoDate, {2024, 5, 7, 2, 0, 0, 0})
        .Record(u"last-year", 5000, kNoDate, {2023, 12, 31, 0, 23, 59, 59})
        .Record(u"Mixed-Case", 3, kNoDate, {2024, 5, 7, 2, 0, 0, 0})
        // The same URL again, used earlier: the entry used last stands.
        .Record(u"big-old", 4, kNoDate, {2024, 5, 5, 0, 0, 0, 0});
    CacheIndex index;
    LoadBytes(dir, f.Bytes(), index);
    // A later day first, the time of day aside; within a day the larger.
    EXPECT_EQ(Urls(index), (std::vector<std::string>{"mixed-case", "small-new", "big-old", "small-old", "last-year"}));
    // The dropped duplicate's 4 bytes must not be counted.
    EXPECT_EQ(index.GetTotal(), 3 + 1 + 900 + 5 + 5000);
    EXPECT_EQ(index.Find(u"mixed-case"), 0) << "keys are lower-cased";
    EXPECT_EQ(index.Find(u"Mixed-Case"), -1) << "callers pass the key lower-cased";
    EXPECT_EQ(index.GetAt(0)->path, dir.Path("mixed-case"));
}

// A damaged file is not an error for the caller: Load answers 0 and keeps what it could read. A
// record that is whole but unusable is skipped alone, while a broken length or an early end stops
// the reading and keeps the records before it.
TEST(CacheIndex, DamagedAndForeignFiles) {
    const ZELDATETIME a = kMay6;
    // Each good record has size 1, so the total can be checked against the number of URLs. The
    // shared access time makes them all ties, which keeps them in file order. The builder is
    // returned so that calls nest, the innermost record being written first.
    auto good = [&](IndexFile& f, const std::u16string& url) -> IndexFile& { return f.Record(url, 1, kNoDate, a); };
    // The longest URL a record may hold and one unit more.
    std::u16string url289(289, u'u'), url290(290, u'v');
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> urls;
    };
    std::vector<Case> cases;
    auto add = [&](const char* what, const IndexFile& f, std::vector<std::string> urls) {
        cases.push_back({what, f.Bytes(), urls});
    };
    // Too short even for the count at the start of the file.
    for (int n = 0; n < 4; ++n) cases.push_back({"a file of fewer than 4 bytes", std::string(size_t(n), '\1'), {}});
    {
        IndexFile f;
        add("count 0", f.Int(0), {});
    }
    {
        IndexFile f;
        // A good record follows the count, so an empty result shows that the count alone decided.
        good(f.Int(-1), u"a");
        add("a negative count reads no record", f, {});
    }
    {
        IndexFile f;
        good(good(f.Int(2), u"a"), u"b");
        add("two good records", f, {"a", "b"});
    }
    {
        IndexFile f;
        good(good(f.Int(3), u"a"), u"b");
        add("the count promises more records than there are", f, {});
    }
    {
        IndexFile f;
        good(f.Int(2), u"a");
        // Stops after the year, 4 of the 28 bytes of the access time, so "b" is incomplete and
        // must not appear.
        f.Url(u"b").Int(1).Date(kNoDate).Int(2024);
        add("cut inside the access time", f, {});
    }
    {
        IndexFile f;
        good(f.Int(2), u"a");
        f.Int(-1);
        add("a negative URL length", f, {});
    }
    {
        IndexFile f;
        good(f.Int(2), u"a");
        // Twice this length plus 2 for the closing unit is 4294967296 bytes, which wraps to 0 in
        // 32 bits. The check against the end of the file must not be fooled by that.
        f.Int(INT32_MAX).Int(0);
        add("a URL length past the end of the file", f, {});
    }
    {
        IndexFile f;
        good(good(f.Int(2), url289), u"b");
        add("289 units fit", f, {std::string(289, 'u'), "b"});
    }
    {
        IndexFile f;
        // To find "b", the load has to step over exactly the 2 * 290 + 66 = 646 bytes of the
        // record it rejects.
        good(good(good(f.Int(3), u"a"), url290), u"b");
        add("290 units skip that record alone", f, {"a", "b"});
    }
    {
        IndexFile f;
        good(f.Int(3), u"a");
        // UrlAs gives the length apart from the text, which lets a test write combinations that
        // Url would not.
        f.UrlAs(0, u"").Int(1).Date(kNoDate).Date(a);
        good(f, u"b");
        add("an empty URL skips that record alone", f, {"a", "b"});
    }
    {
        IndexFile f;
        good(f.Int(3), u"a");
        // The explicit length of 2 is needed: built from the literal alone, the string would end
        // at its leading 0 unit and lose the "z".
        f.UrlAs(2, std::u16string(u"\0z", 2)).Int(1).Date(kNoDate).Date(a);
        good(f, u"b");
        add("a URL that starts with a 0 unit is empty", f, {"a", "b"});
    }
    {
        IndexFile f;
        good(f.Int(2), u"a");
        f.UrlAs(3, std::u16string(u"ab\0", 3)).Int(1).Date(kNoDate).Date(a);
        add("the URL ends at its first 0 unit", f, {"a", "ab"});
    }
    {
        IndexFile f;
        good(f.Int(3), u"a");
        // Were it accepted, the size of -5 would pull the total below the sum of the real entries.
        f.Url(u"neg").Int(-5).Date(kNoDate).Date(a);
        good(f, u"b");
        add("a negative size skips that record", f, {"a", "b"});
    }
    TempFolder dir;
    for (const Case& c : cases) {
        CacheIndex index;
        int32_t result = -9;
        LoadBytes(dir, c.bytes, index, &result);
        EXPECT_EQ(result, 0) << c.what;
        EXPECT_EQ(Urls(index), c.urls) << c.what;
        // Holds because every record that survives has size 1; a skipped record that was still
        // counted would show here.
        EXPECT_EQ(index.GetTotal(), int64_t(c.urls.size())) << c.what;
    }

    // Load answers -1 when there is no file to read, unlike the damaged files above.
    CacheIndex index;
    EXPECT_EQ(index.Load(dir.Path("missing.DAT")), -1);
    EXPECT_EQ(index.Load(dir.Path()), -1) << "a folder is no index file";
    IndexFile f;
    good(f.Int(1), u"a");
    dir.Write("huge.DAT", f.Bytes());
    // Growing the file keeps the good record at its start, so a count of 0 shows that the size is
    // judged before any record is taken. The cast comes before the addition so that the sum is
    // done in the wide type.
    std::filesystem::resize_file(dir.OsPath("huge.DAT"), uintmax_t(CacheIndex::kMaxFileSize) + 1);
    EXPECT_EQ(index.Load(dir.Path("huge.DAT")), 0);
    EXPECT_EQ(index.GetCount(), 0) << "an index file that large is not read";
}

// Save writes a temporary file and renames it over the index file, so a failure before the rename
// leaves the old index whole.
TEST(CacheIndex, FailedSaveKeepsTheOldFile) {
    TempFolder dir;
    CacheIndex index;
    LoadBytes(dir, Bytes(kSampleIndex), index);
    // Makes the index in memory differ from its file; otherwise a failed save that wrote anyway
    // would go unnoticed.
    ASSERT_EQ(index.RemoveAt(0), 0);
    // The temporary file cannot be made: nothing may reach the index file.
    ASSERT_EQ(mkdir(dir.OsPath("VekCatch.DAT.tmp").c_str(), 0700), 0);
    EXPECT_EQ(index.Save(dir.Path("VekCatch.DAT")), -1);
    EXPECT_EQ(dir.Read("VekCatch.DAT"), Bytes(kSampleIndex));
    ASSERT_EQ(rmdir(dir.OsPath("VekCatch.DAT.tmp").c_str()), 0);
    // The failed save must leave the index itself intact, so that a retry writes the two remaining
    // records, 140 bytes in place of 212.
    EXPECT_EQ(index.Save(dir.Path("VekCatch.DAT")), 0);
    EXPECT_EQ(dir.Read("VekCatch.DAT").size(), 4u + 68u + 68u);
}

// Only an index that may differ from its file needs writing: one read whole
// from a file as Save writes it is unchanged; a file Save would write
// otherwise, and every change until the next save, leave it changed.
TEST(CacheIndex, ChangedUnlessItHoldsWhatItsFileDoes) {
    const ZELDATETIME day5 = {2024, 5, 5, 0, 0, 0, 0}, day6 = kMay6;
    struct Case {
        const char* what;
        std::string bytes;
        bool changed;
    };
    // The bytes decide, not whether the load succeeded: each changed case is a file that Save
    // would not reproduce, even where all its usable entries were read.
    const Case cases[] = {
        {"as saved", Bytes(kSampleIndex), false},
        {"count 0", IndexFile().Int(0).Bytes(), false},
        {"ties in file order", IndexFile().Int(2).Record(u"a", 1, kNoDate, day6).Record(u"b", 1, kNoDate, day6).Bytes(),
         false},
        {"a negative count", IndexFile().Int(-1).Bytes(), true},
        {"damaged", std::string(3, '\1'), true},
        {"a byte after the last record", Bytes(kSampleIndex) + "x", true},
        {"a URL to lower-case", IndexFile().Int(1).Record(u"A", 1, kNoDate, day6).Bytes(), true},
        {"another order", IndexFile().Int(2).Record(u"a", 1, kNoDate, day5).Record(u"b", 1, kNoDate, day6).Bytes(),
         true},
        {"a URL listed twice", IndexFile().Int(2).Record(u"a", 1, kNoDate, day6).Record(u"a", 1, kNoDate, day5).Bytes(),
         true},
        {"a record dropped", IndexFile().Int(2).Record(u"a", 1, kNoDate, day6).Record(u"b", -5, kNoDate, day5).Bytes(),
         true},
        {"a URL cut at a 0 unit",
         IndexFile().Int(1).UrlAs(3, std::u16string(u"ab\0", 3)).Int(1).Date(kNoDate).Date(day6).Bytes(), true},
    };
    TempFolder dir;
    // One index takes all the cases in turn, so each load has to set the state afresh.
    CacheIndex index;
    EXPECT_TRUE(index.IsChanged()) << "nothing loaded yet";
    for (const Case& c : cases) {
        LoadBytes(dir, c.bytes, index);
        EXPECT_EQ(index.IsChanged(), c.changed) << c.what;
    }
    EXPECT_EQ(index.Load(dir.Path("missing.DAT")), -1);
    EXPECT_TRUE(index.IsChanged()) << "a missing file";
    dir.Write("huge.DAT", Bytes(kSampleIndex));
    std::filesystem::resize_file(dir.OsPath("huge.DAT"), uintmax_t(CacheIndex::kMaxFileSize) + 1);
    EXPECT_EQ(index.Load(dir.Path("huge.DAT")), 0);
    EXPECT_TRUE(index.IsChanged()) << "a file too large to read";

    const ZelString file = dir.Path("VekCatch.DAT");
    // Follows loads that left the index changed, so this also shows that a clean load resets the
    // state.
    LoadBytes(dir, Bytes(kSampleIndex), index);
    ASSERT_FALSE(index.IsChanged());
    // There is no file "y" in the folder, so the touch drops the entry. It still answers 0, and
    // the loss must be saved like any other change.
    ASSERT_EQ(index.Touch(index.Find(u"y")), 0);
    EXPECT_TRUE(index.IsChanged()) << "touched";
    ASSERT_EQ(index.Save(file), 0);
    EXPECT_FALSE(index.IsChanged()) << "saved";
    ASSERT_EQ(index.RemoveAt(0), 0);
    EXPECT_TRUE(index.IsChanged()) << "removed";
    ASSERT_EQ(mkdir(dir.OsPath("VekCatch.DAT.tmp").c_str(), 0700), 0);
    ASSERT_EQ(index.Save(file), -1);
    EXPECT_TRUE(index.IsChanged()) << "the save failed";
    ASSERT_EQ(rmdir(dir.OsPath("VekCatch.DAT.tmp").c_str()), 0);
    ASSERT_EQ(index.Save(file), 0);
    // The file has to exist before the add, which measures it.
    dir.Write("z", "zz");
    ASSERT_EQ(index.AddOrUpdate(u"z", dir.Path("z"), kNoDate), 0);
    EXPECT_TRUE(index.IsChanged()) << "added";
    ASSERT_EQ(index.Save(file), 0);
    index.Clear();
    EXPECT_TRUE(index.IsChanged()) << "cleared";
}

// Follows one index through a series of changes. Positions shift with nearly every step, so each
// check depends on the steps before it.
TEST(CacheIndex, AddUpdateTouchAndRemove) {
    TempFolder dir;
    IndexFile f;
    // Both days lie in the past, so whatever is added or touched during the test sorts ahead of
    // them.
    f.Int(2).Record(u"old-big", 500, kNoDate, {2020, 1, 2, 4, 0, 0, 0}).Record(u"old-small", 5, kNoDate, {2020, 1, 1, 3, 0, 0, 0});
    CacheIndex index;
    LoadBytes(dir, f.Bytes(), index);
    // Five bytes, as its record says, so the later touch finds the size unchanged. No file is
    // written for "old-big", on purpose.
    dir.Write("old-small", "12345");

    dir.Write("a", std::string(30, 'a'));
    const ZELDATETIME lastModified = {2019, 7, 1, 1, 10, 20, 30};
    ASSERT_EQ(index.AddOrUpdate(u"HTTP://A", dir.Path("a"), lastModified), 0);
    ASSERT_EQ(index.Find(u"http://a"), 0) << "today's entry goes before older days";
    const CacheEntry* e = index.GetAt(0);
    EXPECT_EQ(e->size, 30);
    EXPECT_EQ(e->path, dir.Path("a")) << "the path as given";
    EXPECT_TRUE(SameDate(e->date, lastModified));
    ZELDATETIME now;
    ZelOSUtil::SystemDateTime(&now);
    EXPECT_EQ(e->accessTime.day, now.day);
    EXPECT_EQ(index.GetTotal(), 535);

    // Of one size on one day, the one added last comes first.
    dir.Write("b", std::string(30, 'b'));
    ASSERT_EQ(index.AddOrUpdate(u"http://b", dir.Path("b"), kNoDate), 0);
    EXPECT_EQ(Urls(index), (std::vector<std::string>{"http://b", "http://a", "old-big", "old-small"}));

    // Replacing an entry measures the file again and gives it its place.
    dir.Write("a", std::string(10, 'a'));
    ASSERT_EQ(index.AddOrUpdate(u"http://a", dir.Path("a"), kNoDate), 0);
    EXPECT_EQ(Urls(index), (std::vector<std::string>{"http://b", "http://a", "old-big", "old-small"}));
    dir.Write("a", std::string(40, 'a'));
    ASSERT_EQ(index.AddOrUpdate(u"http://a", dir.Path("a"), kNoDate), 0);
    EXPECT_EQ(Urls(index), (std::vector<std::string>{"http://a", "http://b", "old-big", "old-small"}));
    EXPECT_EQ(index.GetTotal(), 40 + 30 + 500 + 5);

    // A touch keeps the total when the file is as it was and brings the
    // entry to today.
    ASSERT_EQ(index.Touch(3), 0);
    EXPECT_EQ(index.GetTotal(), 575);
    EXPECT_EQ(Urls(index), (std::vector<std::string>{"http://a", "http://b", "old-small", "old-big"}));
    ASSERT_EQ(index.Touch(3), 0) << "old-big has no file";
    EXPECT_EQ(index.Find(u"old-big"), -1);
    // The 500 bytes of the dropped entry leave the total as well: 575 - 500 = 75.
    EXPECT_EQ(index.GetTotal(), 75);
    // Three entries remain, so position 3 is now one past the end.
    EXPECT_EQ(index.Touch(3), -1);
    EXPECT_EQ(index.Touch(-1), -1);

    // The two failures have their own results: -2 when the path names no file that can be
    // measured, -1 when the URL cannot be a key.
    EXPECT_EQ(index.AddOrUpdate(u"http://c", dir.Path("missing"), kNoDate), -2);
    EXPECT_EQ(index.AddOrUpdate(u"http://c", dir.Path(), kNoDate), -2) << "a folder is no file";
    EXPECT_EQ(index.AddOrUpdate(u"", dir.Path("a"), kNoDate), -1);
    EXPECT_EQ(index.AddOrUpdate(ZelString(std::u16string(290, u'x').c_str()), dir.Path("a"), kNoDate), -1)
        << "a URL no record can hold is never indexed";
    dir.Write("x", std::string(40, 'x'));
    EXPECT_EQ(index.AddOrUpdate(ZelString(std::u16string(289, u'x').c_str()), dir.Path("x"), kNoDate), 0);
    // The two pages, "old-small" and the URL of 289 units; none of the refused adds left an entry.
    EXPECT_EQ(index.GetCount(), 4);

    EXPECT_EQ(index.RemoveAt(4), -1);
    EXPECT_EQ(index.GetAt(4), nullptr);
    EXPECT_EQ(index.GetAt(-1), nullptr);
    // The position is looked up again because the adds and touches since have moved the entries.
    ASSERT_EQ(index.RemoveAt(index.Find(u"http://b")), 0);
    EXPECT_EQ(index.GetTotal(), 40 + 40 + 5);
    EXPECT_EQ(index.Find(u"http://b"), -1);
}

// "a/b.html" and "a.b.html" name one file, which holds the bytes of one of
// them: only one entry may claim it, the one used last on load and the one
// stored last on an add.
TEST(CacheIndex, OneFileIsClaimedByOneEntry) {
    TempFolder dir;
    IndexFile f;
    f.Int(3)
        .Record(u"http://h/a/b.html", 4, kNoDate, {2024, 5, 6, 1, 0, 0, 0})
        .Record(u"http://h/a.b.html", 4, kNoDate, {2024, 5, 7, 2, 0, 0, 0})
        .Record(u"http://h/c.html", 4, kNoDate, {2024, 5, 5, 0, 0, 0, 0});
    CacheIndex index;
    // Both of the first two URLs give the name "http___h_a_b_html.html". The second was used a day
    // later, so it wins although it is listed after the other.
    LoadBytes(dir, f.Bytes(), index);
    EXPECT_EQ(Urls(index), (std::vector<std::string>{"http://h/a.b.html", "http://h/c.html"}));
    EXPECT_EQ(index.GetTotal(), 8);

    // A copy, because the add below removes the entry it is read from.
    ZelString shared = index.GetAt(0)->path;
    dir.Write("http___h_a_b_html.html", "fresh bytes");
    ASSERT_EQ(shared, dir.Path("http___h_a_b_html.html"));
    // The path, not the URL, is what collides here: storing under one URL must drop the other
    // entry that has this path.
    ASSERT_EQ(index.AddOrUpdate(u"http://h/a/b.html", shared, kNoDate), 0);
    EXPECT_EQ(Urls(index), (std::vector<std::string>{"http://h/a/b.html", "http://h/c.html"}));
    EXPECT_EQ(index.Find(u"http://h/a.b.html"), -1) << "its file now holds another page";
    // The 11 bytes of "fresh bytes" replace the 4 recorded for the dropped entry.
    EXPECT_EQ(index.GetTotal(), 11 + 4);
    ASSERT_EQ(index.RemoveAt(0), 0);
    // This also needs RemoveAt to leave the file on disk, since an add without a file to measure
    // would fail.
    ASSERT_EQ(index.AddOrUpdate(u"http://h/a.b.html", shared, kNoDate), 0) << "a removed entry frees its file";
    EXPECT_EQ(index.GetCount(), 2);
}
