/*
 * Declares the CacheStore implementation that owns one catalogue for each of its three stores.
 * Create gives an enabled store whose catalogues are closed; each starts to hold entries once its
 * Open call names a folder. Free closes them and Releasei deletes the object.
 */
#pragma once
#include "net/CacheCatalog.h"
#include "net/CacheStore.h"
#include "zelcore/ZelRef.h"

// The cache store on three catalogues, created closed.
class CacheManager : public CacheStore {
public:
    static CacheManager* Create();

    // Disables the store and closes the catalogues, each saving its index.
    void Free() override;
    void Releasei() override;

    int32_t OpenCache(const ZelString& folder, int32_t limit) override;
    int32_t OpenTempCache(const ZelString& folder, int32_t limit) override;
    int32_t OpenDownloadStore(const ZelString& folder, int32_t limit) override;
    ZelString GetCacheFolder() override;
    ZelString GetTempFolder() override;
    ZelString GetDownloadFolder() override;
    int32_t GetFilePath(const ZelString& url, ZelString& path) override;
    int32_t Disable() override;
    int32_t Enable() override;
    int32_t CloseTempCache() override;
    int32_t SetCacheLimit(int32_t limit) override;
    int32_t GetCacheLimit() override;
    int32_t SetTempLimit(int32_t limit) override;
    int32_t GetTempLimit() override;
    int32_t GetCacheSize() override;
    int32_t GetTempSize() override;
    int32_t Lookup(const ZelString& url, CacheEntry& entry, int32_t mode) override;
    int32_t Add(const ZelString& url, const ZELDATETIME& date) override;
    int32_t LookupDownload(const ZelString& url, CacheEntry& entry) override;
    int32_t AddDownload(const ZelString& url, const ZELDATETIME& date) override;
    int32_t RemoveDownload(const ZelString& url) override;
    int32_t Touch(const ZelString& url) override;
    int32_t Reserved() override;

private:
    // Private, as is the destructor, so that outside code obtains a store from Create and its
    // deletion stays in Releasei.
    CacheManager();
    ~CacheManager() override = default;

    // Stops lookups, adds, touches, file paths and download removal; opening, closing, limits,
    // sizes and folders work regardless.
    bool m_disabled = false;
    ZelRef<CacheCatalog> m_cache;
    // Asked before m_cache; while it is closed its refusals send response calls on to the page
    // cache.
    ZelRef<CacheCatalog> m_temp;
    ZelRef<CacheCatalog> m_download;
};
