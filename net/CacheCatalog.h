#pragma once
#include <cstdint>

#include "net/CacheEntry.h"
#include "net/CacheIndex.h"
#include "zelcore/ZelObject.h"

// One cache folder and its index ("VekCatch.DAT" in the folder). While open
// the index lives in memory; it is read at Open and written back whole when
// the catalogue closes or goes. The files themselves are written by the
// streams at the path the catalogue gives; the catalogue measures them,
// empties them to invalidate them and deletes them when it trims.
class CacheCatalog : public ZelObject {
public:
    enum Kind {
        // Responses (the page and temporary caches): a file larger than a
        // quarter of the limit is not kept, so that one response never
        // flushes the cache.
        kResponses,
        // Partial downloads: kept whatever their size, since they are to be
        // resumed.
        kDownloads,
    };
    enum LookupMode { kLookUp = 0, kLookUpAndTouch = 1, kInvalidate = 2 };

    // A closed catalogue.
    static CacheCatalog* Create(Kind kind);

    void Free() override;  // closes
    void Releasei() override;
    ~CacheCatalog() override = default;

    // Closes what is open, then opens folder (a closing "\" is added) with
    // limit and trims: 0, or -1 for an empty folder (the catalogue stays
    // closed).
    int32_t Open(const ZelString& folder, int32_t limit);
    // Saves the index and closes: 0, or -1 when the index could not be
    // written.
    int32_t Close();

    // Every operation below but GetFolder refuses (-1, or 0 for the
    // getters) while the catalogue is closed.
    ZelString GetFolder() const { return m_folder; }
    int32_t SetLimit(int32_t limit);
    int32_t GetLimit() const { return m_limit; }
    // Bytes of the indexed files, at most INT32_MAX.
    int32_t GetTotalSize() const;
    int32_t GetEntryCount() const { return m_index.GetCount(); }

    // The file url is kept in (the index is not consulted): 0, or -1.
    int32_t GetFilePath(const ZelString& url, ZelString& path) const;
    // The position of url's entry (0 or more) with a copy of it holding the
    // file's current length; -1 on a miss, on invalidation and when closed.
    // A miss of a known or unknown URL sets entry's path to the URL's file.
    // kLookUpAndTouch also touches the entry; kInvalidate empties the file
    // and drops the entry, leaving entry as it was. An entry whose file is
    // gone or empty is dropped and missed.
    int32_t Lookup(const ZelString& url, CacheEntry& entry, int32_t mode);
    // Gives url's entry a new access time: 0, or -1 (an entry whose file is
    // gone is dropped).
    int32_t Touch(const ZelString& url);
    // Records the file the caller wrote for url with date, then trims,
    // sparing that entry: 0; -1 when closed, when the file is missing or the
    // URL does not fit the index; -2 when a response is too large to keep
    // (its file is deleted and an older entry of the URL dropped).
    int32_t Add(const ZelString& url, const ZELDATETIME& date);
    // Deletes url's file and drops its entry: 0, or -1 when it has none.
    int32_t Remove(const ZelString& url);
    // Evicts from the end of the index until the total is below the limit.
    int32_t Trim() { return TrimSparing(nullptr); }

private:
    explicit CacheCatalog(Kind kind) : m_kind(kind) {}

    bool IsOpen() const { return !m_folder.IsEmpty(); }
    ZelString IndexPath() const { return m_folder + u"VekCatch.DAT"; }
    ZelString FilePath(const ZelString& url) const;
    // Trim that never evicts the entry of the URL keep (lower-cased).
    int32_t TrimSparing(const ZelString* keep);

    Kind m_kind;
    int32_t m_limit = 0;
    ZelString m_folder;  // ends in "\" while open; empty while closed
    CacheIndex m_index;
};
