/*
 * Routes cache calls to three catalogues: temporary and page cache for responses, and a separate
 * one for partial downloads. Response calls try m_temp first and fall back to m_cache, relying on
 * a closed catalogue refusing with -1. The m_disabled flag is tested here, before a catalogue is
 * reached, and leaves their contents alone.
 */
#include "net/CacheManager.h"

CacheManager* CacheManager::Create() { return new CacheManager(); }

// The three exist from the start, though closed, so the methods call them without a null test.
CacheManager::CacheManager()
    : m_cache(ZelRef<CacheCatalog>::Adopt(CacheCatalog::Create(CacheCatalog::kResponses))),
      m_temp(ZelRef<CacheCatalog>::Adopt(CacheCatalog::Create(CacheCatalog::kResponses))),
      m_download(ZelRef<CacheCatalog>::Adopt(CacheCatalog::Create(CacheCatalog::kDownloads))) {}

void CacheManager::Free() {
    // The catalogues are closed but not destroyed, so calls made afterwards still reach valid
    // objects, which answer as closed.
    m_disabled = true;
    m_cache->Close();
    m_temp->Close();
    m_download->Close();
}

void CacheManager::Releasei() { delete this; }

int32_t CacheManager::OpenCache(const ZelString& folder, int32_t limit) { return m_cache->Open(folder, limit); }

int32_t CacheManager::OpenTempCache(const ZelString& folder, int32_t limit) { return m_temp->Open(folder, limit); }

int32_t CacheManager::OpenDownloadStore(const ZelString& folder, int32_t limit) {
    return m_download->Open(folder, limit);
}

ZelString CacheManager::GetCacheFolder() { return m_cache->GetFolder(); }
ZelString CacheManager::GetTempFolder() { return m_temp->GetFolder(); }
ZelString CacheManager::GetDownloadFolder() { return m_download->GetFolder(); }

int32_t CacheManager::GetFilePath(const ZelString& url, ZelString& path) {
    if (m_disabled) return -1;
    // The file must be written at this path before Add is called, since Add looks in the same
    // places in the same order.
    return m_temp->GetFilePath(url, path) == 0 ? 0 : m_cache->GetFilePath(url, path);
}

int32_t CacheManager::Disable() {
    // The catalogues stay open with their indexes in memory, so Enable resumes with the same
    // entries.
    m_disabled = true;
    return 0;
}

int32_t CacheManager::Enable() {
    m_disabled = false;
    return 0;
}

int32_t CacheManager::CloseTempCache() {
    m_temp->Close();
    return 0;
}

int32_t CacheManager::SetCacheLimit(int32_t limit) { return m_cache->SetLimit(limit); }
int32_t CacheManager::GetCacheLimit() { return m_cache->GetLimit(); }
int32_t CacheManager::SetTempLimit(int32_t limit) { return m_temp->SetLimit(limit); }
int32_t CacheManager::GetTempLimit() { return m_temp->GetLimit(); }
int32_t CacheManager::GetCacheSize() { return m_cache->GetTotalSize(); }
int32_t CacheManager::GetTempSize() { return m_temp->GetTotalSize(); }

int32_t CacheManager::Lookup(const ZelString& url, CacheEntry& entry, int32_t mode) {
    if (m_disabled) return 0;
    // An invalidation returns -1 even where it found the entry, so it goes on to the page cache as
    // well.
    return m_temp->Lookup(url, entry, mode) >= 0 || m_cache->Lookup(url, entry, mode) >= 0 ? 1 : 0;
}

int32_t CacheManager::Add(const ZelString& url, const ZELDATETIME& date) {
    if (m_disabled) return -1;
    int32_t temp = m_temp->Add(url, date);
    if (temp == 0) return 0;
    // A response too large for the temporary cache was written there, not
    // to the page cache, whose file of url (if any) is an older copy.
    if (temp == -2) return -1;
    // Reached when the temporary cache is closed or has no file for url; a -2 from the page cache
    // is reported as -1.
    return m_cache->Add(url, date) == 0 ? 0 : -1;
}

int32_t CacheManager::LookupDownload(const ZelString& url, CacheEntry& entry) {
    if (m_disabled) return 0;
    return m_download->Lookup(url, entry, CacheCatalog::kLookUp) >= 0 ? 1 : 0;
}

int32_t CacheManager::AddDownload(const ZelString& url, const ZELDATETIME& date) {
    if (m_disabled) return -1;
    return m_download->Add(url, date);
}

int32_t CacheManager::RemoveDownload(const ZelString& url) {
    // The result is dropped: an unknown URL also gives 0, and nothing is deleted while the store
    // is disabled.
    if (!m_disabled) m_download->Remove(url);
    return 0;
}

int32_t CacheManager::Touch(const ZelString& url) {
    if (m_disabled) return -1;
    return m_temp->Touch(url) == 0 ? 0 : m_cache->Touch(url);
}

int32_t CacheManager::Reserved() { return -1; }
