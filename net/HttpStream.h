#pragma once
#include <cstdint>

#include "core/host/ByteBuffer.h"
#include "core/host/HttpTransport.h"
#include "core/host/TransportListener.h"
#include "net/CacheEntry.h"
#include "net/ResourceStream.h"
#include "zelcore/ZELDATETIME.h"
#include "zelcore/ZelRef.h"
#include "zelcore/ZelString.h"

class StreamListener;
class ZelEngine;
class ZelStream;

// Fetches one URL through the host's HTTP transport and keeps the body in
// memory: the transport's own copy, which stays in place, where the response
// is the whole body, else a buffer of its own. It answers the transport's
// queries, passes every transport event it does not consume on to its
// client as STREAM_NET_EVENT, and reports data and completion with the
// STREAM_ codes. Made by the manager's tick for one request and destroyed
// by a later tick once it reports done.
//
// Modes: plain (nothing looked up or stored); cached (a copy in the page
// cache is revalidated with If-Modified-Since and served on a 304, a fresh
// 200 body is stored); resumable download (the partial data lives in the
// download store; a resume asks for the rest with Range and
// If-Unmodified-Since, a 412 or a 200 to the ranged request starts over, a
// 416 means the partial file is the whole resource, and the finished body
// goes to the target file).
class HttpStream : public ResourceStream, public TransportListener {
public:
    enum Mode : int32_t { kPlain = 0, kCached = 1, kDownload = 2 };
    // Bodies (a download's resumed part included) above this fail the
    // request; no announced length reserves more than kMaxReserve at once.
    static constexpr int32_t kMaxBody = 64 << 20;
    static constexpr int32_t kMaxReserve = 1 << 20;

    static HttpStream* Create(NetManager* manager);

    void Free() override;
    void Releasei() override;

    // Takes a new transport from the host (letting the one held go first).
    int32_t AttachTransport(ZelEngine* host);
    // 0, or -1 when the request could not start (no transport, a download
    // whose partial file can neither be read nor made): the listener has
    // had STREAM_ERROR then and the stream is done.
    int32_t Start(StreamListener* listener, const ZelString& url, const ZelString& filePath, int32_t mode);
    // Gives the transport its time; answers whether the stream is done.
    bool Poll();
    // Stops and silences the transport, lets it go and drops the body. The
    // manager's reference is released by the manager.
    void Destroy();

    int32_t OnTransportEvent(int32_t code, intptr_t data, intptr_t size) override;

    int32_t Close() override;
    int32_t Reserved() override;
    int32_t Write(const void* data, int32_t size, int32_t count) override;
    int32_t Read(void* buffer, int32_t size, int32_t count) override;
    // Origin 2 counts from the bytes received; the position stays within
    // 0 and that count.
    int32_t Seek(int32_t offset, int32_t origin) override;
    int32_t Tell() override;

    int32_t GetDateTime(ZELDATETIME* out) override;  // the response's Last-Modified
    int32_t GetUrl(ZelString& out) override;
    int32_t GetFilePath(ZelString& out) override;    // a download's target file
    int32_t GetKind() override;
    // The announced length (with a download's resumed part) while loading,
    // the body's once it is in.
    int32_t GetLength() override;
    int32_t GetLoaded() override;
    int32_t GetReceived() override;
    // Never STREAM_OUT_OF_RANGE: the length is not known for sure.
    int32_t RequestData(int32_t n, int32_t cookie) override;
    int32_t Abort() override;
    // Writes the bytes received to a new file.
    int32_t SaveToFile(const ZelString& path) override;
    ChunkDecoder* CreateDecoder() override;

private:
    explicit HttpStream(NetManager* manager) : ResourceStream(manager) {}
    ~HttpStream() override = default;

    // The transport's events, by kind.
    // The conditional request lines of the cached copy or the partial file.
    void AddConditions(ZelString& text);
    int32_t OnStatus(int32_t status);
    void OnResponseStart(int32_t status, intptr_t announced);
    void OnResponseHeaders(const ZelString* block);
    void OnData(const uint8_t* body, intptr_t size);
    void OnComplete(const uint8_t* body, intptr_t size);
    // STREAM_ERROR to the listener, and the stream is done.
    void Fail(bool detach);
    int32_t PassOn(int32_t code, intptr_t data, intptr_t size);

    int32_t PrepareResume();
    int32_t RestartDownload();
    // Takes in the body so far: the transport's copy when it is all of the
    // body, else the bytes not copied yet; false when the body grows past
    // kMaxBody.
    bool TakeBody(const uint8_t* body, intptr_t size);
    // The body from byte 0, m_received bytes.
    const uint8_t* Body() const { return m_shared ? m_shared : m_buffer.GetData(); }
    void AppendToFile();
    void StoreInCache();
    // The cached copy answered by a 304.
    void ServeCachedFile();
    // Reads up to size bytes of the file as the body, and closes it.
    void LoadBody(ZelStream* file, int32_t size);
    // The whole resource is in: the target file of a download; false when
    // it cannot be written.
    bool FinishDownload();
    // STREAM_COMPLETE to the listener and to those waiting for the URL.
    void Deliver();
    void CheckWanted();
    void DropBody();
    void Detach();

    ZelRef<HttpTransport> m_transport;
    StreamListener* m_listener = nullptr;
    int32_t m_mode = kPlain;
    CacheEntry m_entry;            // the page cache's entry, or the download store's (its path the partial file)
    ZELDATETIME m_lastModified{};
    bool m_restarted = false;      // a download that runs from byte 0
    ZelString m_url;
    ZelString m_filePath;
    ByteBuffer m_buffer;           // the body from byte 0 (a download's resumed part first) unless shared
    const uint8_t* m_shared = nullptr;  // the transport's body, when it is the whole body
    int32_t m_received = 0;
    int32_t m_length = 0;
    int32_t m_position = 0;
    int32_t m_written = 0;         // bytes of the buffer in the partial file
    int32_t m_resumeSize = 0;
    int32_t m_copied = 0;          // bytes of the current response's body copied
    int32_t m_status = 0;          // the current response's
    bool m_done = false;
    bool m_redirected = false;     // the current response announced a redirect
    int32_t m_wanted = INT32_MAX;  // a deferred data request's mark; INT32_MAX for none
    int32_t m_cookie = 0;
};
