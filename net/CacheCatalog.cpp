/*
 * Keeps the files of a folder in step with an in-memory index. Open loads the index and trims; a
 * caller then asks for a path, writes the file there itself and calls Add, which measures and
 * records it and evicts others from the end of the index. Lookup and Touch check the file on disk
 * before relying on an entry. An empty m_folder means closed, so Close saves the index before
 * clearing it.
 */
#include "net/CacheCatalog.h"

#include "net/CacheFileName.h"
#include "zelcore/ZelOSUtil.h"
#include "zelcore/ZelStream.h"

CacheCatalog* CacheCatalog::Create(Kind kind) { return new CacheCatalog(kind); }

void CacheCatalog::Free() { Close(); }

void CacheCatalog::Releasei() { delete this; }

int32_t CacheCatalog::Open(const ZelString& folder, int32_t limit) {
    Close();
    // An empty folder would open the root of the file system.
    if (folder.IsEmpty()) return -1;
    m_folder = folder;
    if (*m_folder.GetAt(m_folder.GetLength() - 1) != u'\\') m_folder += u'\\';
    // The result is not checked: a folder without an index file starts as an empty catalogue.
    m_index.Load(IndexPath());
    m_limit = limit;
    return Trim();
}

int32_t CacheCatalog::Close() {
    int32_t result = 0;
    // An index that holds what its file does is not written again.
    if (IsOpen() && m_index.IsChanged()) result = m_index.Save(IndexPath());
    m_limit = 0;
    m_folder.Clear();
    m_index.Clear();
    return result;
}

int32_t CacheCatalog::SetLimit(int32_t limit) {
    if (!IsOpen()) return -1;
    m_limit = limit;
    return Trim();
}

int32_t CacheCatalog::GetTotalSize() const {
    int64_t total = m_index.GetTotal();
    return total > INT32_MAX ? INT32_MAX : int32_t(total);
}

// Does not test IsOpen, so callers do that first; while closed this would give a bare file name.
ZelString CacheCatalog::FilePath(const ZelString& url) const { return m_folder + CacheFileName(url); }

int32_t CacheCatalog::GetFilePath(const ZelString& url, ZelString& path) const {
    if (!IsOpen()) return -1;
    path = FilePath(url);
    return 0;
}

int32_t CacheCatalog::Lookup(const ZelString& url, CacheEntry& entry, int32_t mode) {
    if (!IsOpen()) return -1;
    ZelString path = FilePath(url);
    int32_t i = m_index.Find(url.ToLower());
    if (i < 0) {
        entry.path = path;
        return -1;
    }
    if (mode == kInvalidate) {
        // The size is asked first so that kCreate makes no file where there was none.
        if (ZelOSUtil::GetFileSize(path) >= 0) {
            if (ZelStream* emptied = ZelStream::Create(path, ZelStream::kCreate)) {
                emptied->Close();
                emptied->Release();
            }
        }
        m_index.RemoveAt(i);
        return -1;
    }
    int32_t size = ZelOSUtil::GetFileSize(path);
    if (size <= 0) {
        entry.path = path;
        m_index.RemoveAt(i);
        return -1;
    }
    // Copied before Touch, which deletes the slot GetAt points into; entry therefore keeps the
    // earlier access time.
    entry = *m_index.GetAt(i);
    entry.size = size;
    if (mode == kLookUpAndTouch) m_index.Touch(i);
    return i;
}

int32_t CacheCatalog::Touch(const ZelString& url) {
    if (!IsOpen()) return -1;
    int32_t i = m_index.Find(url.ToLower());
    if (i < 0) return -1;
    if (ZelOSUtil::GetFileSize(FilePath(url)) < 0) {
        m_index.RemoveAt(i);
        return -1;
    }
    return m_index.Touch(i);
}

int32_t CacheCatalog::Add(const ZelString& url, const ZELDATETIME& date) {
    ZelString key = url.ToLower();
    if (!IsOpen() || !CacheIndex::FitsRecord(key)) return -1;
    ZelString path = FilePath(url);
    int32_t size = ZelOSUtil::GetFileSize(path);
    if (size < 0) return -1;
    // With a limit of 1000, a response of 250 bytes is kept and one of 251 refused. Find may give
    // -1 below, which RemoveAt turns down harmlessly.
    if (m_kind == kResponses && size > m_limit / 4) {
        // The file now holds this response, so an older entry is stale too.
        m_index.RemoveAt(m_index.Find(key));
        ZelOSUtil::DeleteFile(path);
        return -2;
    }
    if (m_index.AddOrUpdate(key, path, date) != 0) return -1;
    return TrimSparing(&key);
}

int32_t CacheCatalog::Remove(const ZelString& url) {
    if (!IsOpen()) return -1;
    int32_t i = m_index.Find(url.ToLower());
    if (i < 0) return -1;
    ZelOSUtil::DeleteFile(m_index.GetAt(i)->path);
    return m_index.RemoveAt(i);
}

int32_t CacheCatalog::TrimSparing(const ZelString* keep) {
    // Reaching the limit is enough to evict: with limit 1000 and files of 500, 300 and 200 bytes,
    // the last one goes and 800 remain.
    while (m_index.GetTotal() >= m_limit) {
        int32_t last = m_index.GetCount() - 1;
        // A new file that is the smallest of today stands last and would be evicted at once, so
        // the entry before it is taken.
        if (last >= 0 && keep && m_index.GetAt(last)->url == *keep) --last;
        // With nothing else to evict the total may stay at or above the limit; this also ends the
        // loop when the limit is 0.
        if (last < 0) break;
        ZelOSUtil::DeleteFile(m_index.GetAt(last)->path);
        m_index.RemoveAt(last);
    }
    return 0;
}
