#pragma once
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "net/CacheEntry.h"

// The index of one cache folder, kept in index order: a later access day
// first (the time of day is not compared), then the larger file, so the
// smallest file of the least recent day comes last and is the first to go.
// Entries that tie keep the order they were loaded in, and a new one goes
// before those it ties with. Positions count in that order. Finding a URL,
// inserting, removing and reaching a position cost O(log n), so a large
// index never rewrites or re-sorts itself per change.
//
// The file (no header, little-endian): a 32-bit count, then per entry the
// URL length L (1 to kMaxUrl), L + 1 UTF-16 units ending in 0, the 32-bit
// size, the date and the access time as seven 32-bit words each (year,
// month, day, weekday, hour, minute, second).
class CacheIndex {
public:
    // The longest URL a record holds; longer ones are never indexed.
    static constexpr int32_t kMaxUrl = 289;
    // An index file larger than this is not read.
    static constexpr int32_t kMaxFileSize = 16 << 20;

    // Whether url (1 to kMaxUrl units) fits a record.
    static bool FitsRecord(const ZelString& url) { return url.GetLength() >= 1 && url.GetLength() <= kMaxUrl; }

    CacheIndex() = default;
    CacheIndex(const CacheIndex&) = delete;
    CacheIndex& operator=(const CacheIndex&) = delete;

    // Replaces the entries by those of the index file at indexPath, the
    // paths rebuilt in its folder: 0, or -1 when the file cannot be read. A
    // record that does not fit the format (URL length outside 1 to kMaxUrl,
    // negative size) is skipped, a URL listed twice is kept once; a file
    // that ends inside a record or holds a negative length is damaged and
    // gives an empty index.
    int32_t Load(const ZelString& indexPath);
    // Writes the entries in order to a temporary file beside indexPath and
    // renames it over indexPath: 0, or -1 (the old file is left as it was).
    int32_t Save(const ZelString& indexPath);
    // Whether the entries may differ from the file last loaded or saved:
    // after a change, and after a load of a file that was missing, damaged
    // or not as Save would write it (a record dropped, a URL lower-cased,
    // another order, bytes after the last record).
    bool IsChanged() const { return m_changed; }

    // Records the file at path for url (lower-cased) with date, measured
    // now and used now; an entry of that URL is replaced and takes its new
    // place. 0; -1 when the URL does not fit a record; -2 when the file
    // cannot be opened or measured.
    int32_t AddOrUpdate(const ZelString& url, const ZelString& path, const ZELDATETIME& date);
    // The position of the entry whose URL is url exactly (callers pass it
    // lower-cased), or -1.
    int32_t Find(const ZelString& url) const;
    // Entry i, or null outside the list.
    const CacheEntry* GetAt(int32_t i) const;
    // 0, or -1 outside the list.
    int32_t RemoveAt(int32_t i);
    // Measures entry i again and gives it a new access time and its new
    // place; an entry whose file has become unreadable stays removed. 0, or
    // -1 outside the list.
    int32_t Touch(int32_t i);
    void Clear();

    int32_t GetCount() const { return int32_t(m_order.size()); }
    // The sum of the entries' sizes.
    int64_t GetTotal() const { return m_total; }

private:
    struct Slot;
    // Where an entry stands, held in the tree itself so that ordering reads
    // no entry: its access day and size, and a number that breaks their
    // ties (loaded entries count up in file order, new ones count down so
    // that they come first).
    struct Rank {
        int32_t year, month, day, size;
        int64_t seq;
        Slot* slot;
        bool operator<(const Rank& other) const;
    };
    struct Slot {
        CacheEntry entry;
        Rank rank;
    };
    using Order = __gnu_pbds::tree<Rank, __gnu_pbds::null_type, std::less<Rank>, __gnu_pbds::rb_tree_tag,
                                   __gnu_pbds::tree_order_statistics_node_update>;

    static std::u16string_view KeyOf(const ZelString& url) {
        return std::u16string_view(url.GetBuffer(), size_t(url.GetLength()));
    }
    // Takes slot, with seq, into the index. Of two entries of one URL, or of
    // one file, the one that comes first in index order stays.
    void Insert(std::unique_ptr<Slot> slot, int64_t seq);
    void Erase(Slot* slot);

    // Owns the slots; its keys view the slots' URLs.
    std::unordered_map<std::u16string_view, std::unique_ptr<Slot>> m_byUrl;
    // Different URLs can name one file ("a/b.html" and "a.b.html"): the file
    // holds the bytes of one of them, so only one entry may claim it.
    std::unordered_map<std::u16string_view, Slot*> m_byPath;
    Order m_order;
    int64_t m_total = 0;
    int64_t m_newest = 0;
    bool m_changed = true;
};
