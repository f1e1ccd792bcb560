#pragma once
#include <cstdint>
#include <vector>

#include "net/CacheStore.h"
#include "net/FetchStream.h"
#include "net/FileStream.h"
#include "net/HttpStream.h"
#include "net/ListenerHost.h"
#include "net/NetRequest.h"
#include "net/RequestQueue.h"
#include "zelcore/ZelRef.h"
#include "zelcore/ZelString.h"

class ZelEngine;
struct CacheEntry;

// The resource manager: queues requests by priority and, each time its owner
// pumps it, starts those that may run on their streams. Local files go to
// the file stream, URLs beginning with "http" to HTTP (at most three
// transfers at once, one started per pass), all others to the private
// protocol. It owns the cache the streams use.
class NetManager : public ListenerHost {
public:
    static NetManager* Create(ZelEngine* host);
    static constexpr int32_t kMaxHttpStreams = 3;
    static constexpr int32_t kCacheLimit = 5242880;

    // Reads the configuration, empties the install folder, makes the file
    // stream and opens the page cache and the download store.
    int32_t Init();

    void Free() override;
    void Releasei() override;

    int32_t Request(StreamListener* listener, const ZelString& url, int32_t priority, int32_t flags) override;
    int32_t Download(StreamListener* listener, const ZelString& url, const ZelString& file, int32_t priority,
                     int32_t flags) override;
    int32_t OpenFile(StreamListener* listener, const ZelString& path, int32_t priority, int32_t flags) override;
    int32_t Cancel(StreamListener* listener) override;
    int32_t OpenTempCache(const ZelString& folder, int32_t limit) override;
    int32_t CloseTempCache() override;
    int32_t Tick() override;
    int32_t OnStreamDone(ResourceStream* stream) override;
    // Writes a completed private-protocol transfer to its request's file
    // and records a page in the cache; -1 when a download's target cannot
    // be written.
    int32_t OnFetchDone(const PackedDateTime* date) override;
    // A new payload decoder, count 1, for the caller to release.
    ChunkDecoder* CreateDecoder() override;

    // What the streams use of the download store and the cache.
    virtual int32_t LookupDownload(const ZelString& url, CacheEntry& entry);
    virtual int32_t AddDownload(const ZelString& url, const PackedDateTime* date);
    virtual int32_t RemoveDownload(const ZelString& url);
    // Empties the cached copy of url and forgets it.
    virtual int32_t InvalidateCache(const ZelString& url);
    // Serves every request queued for url from stream, whose transfer has
    // just completed (a download gets its target file written first).
    void DeliverToWaiting(const ZelString& url, ResourceStream* stream);
    // Never null until the manager goes; closed without a save folder.
    CacheStore* GetCache() { return m_cache.Get(); }

    // The request type of a network URL: HTTP when its first four letters,
    // in any case, are "http"; the private protocol otherwise.
    static int32_t NetworkType(const ZelString& url);

    const ZelString& GetServerAddress() const { return m_serverAddress; }
    const ZelString& GetCacheFolder() const { return m_cacheFolder; }
    const ZelString& GetDownloadFolder() const { return m_downloadFolder; }
    // The save folder's "Install", where the download tags write; empty
    // without a save folder.
    const ZelString& GetInstallFolder() const { return m_installFolder; }

private:
    explicit NetManager(ZelEngine* host);
    ~NetManager() override;

    static NetRequest MakeRequest(StreamListener* listener, const ZelString& url, const ZelString& path,
                                  int32_t priority, int32_t flags);
    // Queues request unless its listener has one queued already.
    int32_t Enqueue(const NetRequest& request);
    void EmptyInstallFolder(const ZelString& folder);
    // Destroys the first HTTP stream that is done: false when none is.
    bool ReapHttpStream();
    // Whether a transfer of url is on its way (or done and not reaped).
    bool IsFetching(const ZelString& url);
    // With REQ_USE_CACHE and a cached copy, request becomes a request for
    // that file.
    bool TakeCachedCopy(NetRequest& request);
    void StartHttpStream(RequestQueue::Node* node);
    // Offers the copy the client holds: a page's cached copy, or a
    // download's partial data.
    void StartFetch(RequestQueue::Node* node);

    ZelEngine* m_host;
    ZelString m_serverAddress;
    ZelString m_cacheFolder;
    ZelString m_downloadFolder;
    ZelString m_installFolder;
    ResourceStream* m_busy = nullptr;
    ZelRef<FileStream> m_fileStream;
    ZelRef<FetchStream> m_fetchStream;
    std::vector<ZelRef<HttpStream>> m_httpStreams;  // in the order they started
    RequestQueue m_queue;
    ZelRef<CacheStore> m_cache;
    // The request the busy stream serves: its completion is recorded against
    // it, whatever the pump took up since.
    NetRequest m_busyRequest;
};
