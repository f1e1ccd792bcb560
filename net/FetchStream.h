#pragma once
#include <cstdint>

#include "core/PackedDateTime.h"
#include "core/host/ConnectionListener.h"
#include "core/host/MessageTransport.h"
#include "core/host/SessionListener.h"
#include "net/CacheEntry.h"
#include "net/FetchOwner.h"
#include "net/FetchSession.h"
#include "net/ResourceStream.h"
#include "zelcore/ZelRef.h"
#include "zelcore/ZelString.h"

class StreamListener;
class ZelEngine;

// The stream of every URL that is neither HTTP nor a local file: fetched
// with the private protocol over a transport from the host, one request at
// a time while it holds the manager's busy slot. The data lives in the
// session's buffer.
//
// It offers the copy the client holds (a cached page, or a download's
// partial file) by date and size; the server may call it current, send the
// rest after it, or send the whole resource. A download keeps its partial
// file in the download store as the data arrives (every kSaveStep bytes)
// when asked to, and its partial file is never served as the target. After
// a refusal or an end before any reply a page's cached copy is served; a
// damaged reply fails the request. Every request ends in one of
// STREAM_COMPLETE, STREAM_ERROR or STREAM_FAILED, or the client's Abort.
class FetchStream final : public ResourceStream, public ConnectionListener, public SessionListener, public FetchOwner {
public:
    enum State : int32_t {
        kReset = 0,
        kIdle = 1,
        kReceiving = 2,
        kComplete = 3,
        kFailed = 4,
        kWaiting = 5,
        kAborting = 6
    };
    static constexpr int32_t kSaveStep = 40960;

    static FetchStream* Create(NetManager* manager);

    void Free() override;
    void Releasei() override;

    // server: the configured "host:port".
    void Setup(ZelEngine* host, const ZelString& server);
    void Reset();
    // Aborts what is under way and lets everything go.
    void Destroy();
    const ZelString& GetServerAddress() const { return m_server; }

    // dataFile: the page's cache file or the download's target.
    int32_t Open(StreamListener* listener, const ZelString& url, const ZelString& dataFile,
                 const PackedDateTime* cachedDate, int32_t resume, bool keepPartial, bool download);
    int32_t GetState() const { return m_state; }

    // The server and path a URL names: a "lumo://host[:port]/path" URL its
    // own server (the configured port when it gives none), any other URL
    // the configured server with the whole URL as the path. False when the
    // URL names a server that cannot be one.
    static bool ChooseServer(const ZelString& url, const ZelString& configured, ZelString& server, ZelString& path);

    void SetResourceInfo(const PackedDateTime& date, int32_t total) override;
    bool PreparePartialFile(const PackedDateTime& date, bool resumed) override;
    void OnProgress(bool complete) override;
    void ServeCachedFile() override;
    int32_t OnSessionEvent(int32_t sessionId, int32_t code, int32_t detail) override;
    int32_t OnConnectionEvent(intptr_t, intptr_t, intptr_t) override { return 0; }

    int32_t Close() override;
    int32_t Reserved() override;
    int32_t Write(const void* data, int32_t size, int32_t count) override;
    int32_t Read(void* buffer, int32_t size, int32_t count) override;
    int32_t Seek(int32_t offset, int32_t origin) override;
    int32_t Tell() override;

    int32_t GetDateTime(ZELDATETIME* out) override;
    // The whole URL: the key of the cache and of the download store.
    int32_t GetUrl(ZelString& out) override;
    int32_t GetFilePath(ZelString& out) override;
    int32_t GetKind() override;
    int32_t GetLength() override;
    int32_t GetTotalLength() override;
    int32_t GetLoaded() override;
    int32_t GetReceived() override;
    int32_t RequestData(int32_t n, int32_t cookie) override;
    int32_t Abort() override;
    int32_t SaveToFile(const ZelString& path) override;
    ChunkDecoder* CreateDecoder() override;

private:
    explicit FetchStream(NetManager* manager) : ResourceStream(manager) {}
    ~FetchStream() override = default;

    // Reads up to limit bytes of path (limit < 0: the whole file) into the
    // session's buffer from byte 0; the bytes read, or -1.
    int32_t LoadCopy(const ZelString& path, int32_t limit);
    // A page's cached copy after a refusal or an early end: false when
    // there is none to serve.
    bool ServeCopyAfterFailure();
    void Complete();
    void SavePartial();
    void CheckWanted();
    // Ends the request with code to the listener (unless it aborted).
    void Fail(int32_t code);
    int32_t Tell(int32_t code, intptr_t value);
    void Finish();
    // Lets the session (cancelled, or only detached) and the transport
    // (closed) go.
    void LetGo(bool cancel);

    int32_t m_state = kReset;
    ZelString m_url;
    ZelString m_path;
    ZelString m_dataFile;
    ZelEngine* m_host = nullptr;
    ZelRef<MessageTransport> m_transport;
    ZelRef<FetchSession> m_session;
    StreamListener* m_listener = nullptr;
    ZelString m_server;
    PackedDateTime m_cachedDate;
    int32_t m_resume = 0;
    PackedDateTime m_resourceDate;
    int32_t m_total = 0;
    bool m_keepPartial = false;
    bool m_download = false;
    bool m_hasPartial = false;  // the partial file is there to append to
    int32_t m_saved = 0;
    CacheEntry m_partialEntry;
    int32_t m_wanted = INT32_MAX;
    int32_t m_cookie = 0;
    int32_t m_sessionId = 0;  // the current session's; 0 for none
    int32_t m_lastSessionId = 0;
};
