#pragma once
#include <cstdint>

#include "zelcore/ZELDATETIME.h"
#include "zelcore/ZelObject.h"
#include "zelcore/ZelString.h"

struct CacheEntry;

// How the resource manager and its streams use the on-disk cache: the page
// cache, a temporary cache consulted before it while the host keeps one
// open, and the download store of partial downloads.
//
// "Temp first" operations run on the temporary cache and, unless that
// succeeds, on the page cache; with no temporary cache open they act on the
// page cache alone. While the store is disabled (and once freed) nothing is
// read from it or kept in it: lookups miss, adds and file paths fail.
class CacheStore : public ZelObject {
public:
    // Opening a folder first saves and closes the one open before; 0, or -1
    // for an empty folder.
    virtual int32_t OpenCache(const ZelString& folder, int32_t limit) = 0;
    virtual int32_t OpenTempCache(const ZelString& folder, int32_t limit) = 0;
    virtual int32_t OpenDownloadStore(const ZelString& folder, int32_t limit) = 0;
    // The folders with their closing "\", empty when closed.
    virtual ZelString GetCacheFolder() = 0;
    virtual ZelString GetTempFolder() = 0;
    virtual ZelString GetDownloadFolder() = 0;
    // Temp first: the file to write url's response to: 0, or -1.
    virtual int32_t GetFilePath(const ZelString& url, ZelString& path) = 0;
    virtual int32_t Disable() = 0;
    virtual int32_t Enable() = 0;
    // Saves the temporary cache's index and closes it: 0.
    virtual int32_t CloseTempCache() = 0;
    // Setting a limit trims at once: 0, or -1 when closed. The getters
    // answer 0 when closed.
    virtual int32_t SetCacheLimit(int32_t limit) = 0;
    virtual int32_t GetCacheLimit() = 0;
    virtual int32_t SetTempLimit(int32_t limit) = 0;
    virtual int32_t GetTempLimit() = 0;
    virtual int32_t GetCacheSize() = 0;
    virtual int32_t GetTempSize() = 0;
    // 1 on a hit, else 0; mode as CacheCatalog::Lookup. The temporary cache
    // is asked first and the page cache only after a miss there, so an
    // invalidation reaches both. On a miss while the page cache is open,
    // entry's path is the page cache's file for url.
    virtual int32_t Lookup(const ZelString& url, CacheEntry& entry, int32_t mode) = 0;
    // Temp first: records the file written for url: 0, or -1.
    virtual int32_t Add(const ZelString& url, const ZELDATETIME& date) = 0;
    // 1 when the download store holds url (entry filled), else 0; on a miss
    // entry's path is url's partial file.
    virtual int32_t LookupDownload(const ZelString& url, CacheEntry& entry) = 0;
    virtual int32_t AddDownload(const ZelString& url, const ZELDATETIME& date) = 0;
    // Deletes url's partial file and its entry: 0.
    virtual int32_t RemoveDownload(const ZelString& url) = 0;
    // Temp first: 0, or -1.
    virtual int32_t Touch(const ZelString& url) = 0;
    virtual int32_t Reserved() = 0;
};
