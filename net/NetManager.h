#pragma once
#include <cstdint>

#include "net/FileStream.h"
#include "net/ListenerHost.h"
#include "net/NetRequest.h"
#include "net/RequestQueue.h"
#include "zelcore/ZelRef.h"
#include "zelcore/ZelString.h"

class ZelEngine;

// The resource manager: queues requests by priority and, each time its owner
// pumps it, starts those that may run on their streams. Local files go to
// the file stream, URLs beginning with "http" to HTTP, all others to the
// private protocol.
class NetManager : public ListenerHost {
public:
    static NetManager* Create(ZelEngine* host);
    // Reads the configuration, empties the install folder, makes the streams.
    int32_t Init();

    void Free() override;
    void Releasei() override;

    int32_t Request(StreamListener* listener, const ZelString& url, int32_t priority, int32_t flags) override;
    int32_t Download(StreamListener* listener, const ZelString& url, const ZelString& file, int32_t priority,
                     int32_t flags) override;
    int32_t OpenFile(StreamListener* listener, const ZelString& path, int32_t priority, int32_t flags) override;
    int32_t Cancel(StreamListener* listener) override;
    int32_t Tick() override;
    int32_t OnStreamDone(ResourceStream* stream) override;
    int32_t OnFetchDone(const PackedDateTime* date) override;

    // The request type of a network URL: HTTP when its first four letters,
    // in any case, are "http"; the private protocol otherwise.
    static int32_t NetworkType(const ZelString& url);

    const ZelString& GetServerAddress() const { return m_serverAddress; }
    const ZelString& GetCacheFolder() const { return m_cacheFolder; }
    const ZelString& GetDownloadFolder() const { return m_downloadFolder; }

private:
    explicit NetManager(ZelEngine* host) : m_host(host) {}
    ~NetManager() override;

    static NetRequest MakeRequest(StreamListener* listener, const ZelString& url, const ZelString& path,
                                  int32_t priority, int32_t flags);
    // Queues request unless its listener has one queued already.
    int32_t Enqueue(const NetRequest& request);
    void EmptyInstallFolder(const ZelString& folder);
    // A request whose transport is not available fails at once.
    void Refuse(RequestQueue::Node* node);

    ZelEngine* m_host;
    ZelString m_serverAddress;
    ZelString m_cacheFolder;
    ZelString m_downloadFolder;
    ResourceStream* m_busy = nullptr;
    ZelRef<FileStream> m_fileStream;
    RequestQueue m_queue;
    // The request the busy stream serves: its completion is recorded against
    // it, whatever the pump took up since.
    NetRequest m_busyRequest;
};
