/*
 * Takes in requests for pages, downloads and local files, holds them in a priority queue and
 * starts them from Tick. The file stream and the private-protocol stream share one slot, m_busy,
 * with m_busyRequest as the record of what it serves; HTTP transfers have their own list and are
 * polled there. OnFetchDone stores a finished result and notifies the listeners, and OnStreamDone
 * frees the slot for a later request. Init has to run before the first Tick because it makes the
 * file and fetch streams, while the cache exists from construction until Free.
 */
#include "net/NetManager.h"

#include <algorithm>

#include "core/PackedDateTime.h"
#include "core/host/ZelEngine.h"
#include "net/CacheCatalog.h"
#include "net/CacheEntry.h"
#include "net/CacheManager.h"
#include "net/ChunkDecoder.h"
#include "net/FileStream.h"
#include "net/RequestDoneListener.h"
#include "net/StreamListener.h"
#include "zelcore/ZelFindFile.h"
#include "zelcore/ZelIniFile.h"
#include "zelcore/ZelOSUtil.h"
#include "zelcore/ZelStream.h"

namespace {

constexpr int32_t kMaxFileOpensPerPass = 9;

// Reads one key of the ini file at path (empty when the file or key is missing).
ZelString ReadIniKey(const ZelString& path, const char16_t* key) {
    ZelIniFile* ini = ZelIniFile::Create();
    ini->LoadFmFile(path);
    ZelString value = ini->GetKey(key);
    ini->Release();
    return value;
}

}  // namespace

NetManager* NetManager::Create(ZelEngine* host) { return new NetManager(host); }

NetManager::NetManager(ZelEngine* host)
    : m_host(host), m_cache(ZelRef<CacheStore>::Adopt(CacheManager::Create())) {}

NetManager::~NetManager() = default;

void NetManager::Releasei() { delete this; }

int32_t NetManager::Init() {
    ZelString iniPath;
    m_host->GetIniPath(iniPath);
    ZelString saveFolder = ReadIniKey(iniPath, u"System\\SaveDir");

    // Without a save folder there is no persistent storage: no folders, no
    // configuration file, nothing emptied (the paths would otherwise land in
    // whatever the current directory is).
    if (!saveFolder.IsEmpty()) {
        m_cacheFolder = saveFolder * u"Catch";
        m_downloadFolder = saveFolder * u"Download";
        ZelString config = saveFolder * u"Vek\\VekOnline.cfg";
        // Joins host and port with a colon: "a" and "80" give "a:80". If both keys are missing the
        // result is ":", the same value the branch without a save folder sets.
        m_serverAddress = ReadIniKey(config, u"LumoInfo\\IPStr") + u":" + ReadIniKey(config, u"LumoInfo\\Port");
        m_installFolder = saveFolder * u"Install";
        EmptyInstallFolder(m_installFolder);
    } else {
        m_serverAddress = u":";
    }

    m_busy = nullptr;
    // A repeated Init keeps the existing fetch stream and only sets it up again with the address
    // just read; the file stream is replaced each time.
    if (!m_fetchStream) m_fetchStream = ZelRef<FetchStream>::Adopt(FetchStream::Create(this));
    m_fetchStream->Setup(m_host, m_serverAddress);
    m_fileStream = ZelRef<FileStream>::Adopt(FileStream::Create(this));
    if (!saveFolder.IsEmpty()) {
        // The folders must exist before the cache and the download store are opened in them.
        for (const ZelString* folder : {&m_cacheFolder, &m_downloadFolder}) ZelOSUtil::CreateFolder(*folder);
        m_cache->OpenCache(m_cacheFolder, kCacheLimit);
        m_cache->OpenDownloadStore(m_downloadFolder, kCacheLimit);
    }
    m_queue.Clear();
    return 0;
}

void NetManager::EmptyInstallFolder(const ZelString& folder) {
    // A link would lead the deletes into another folder.
    if (ZelOSUtil::GetPathType(folder) != ZelOSUtil::kFolder) return;
    ZelFindFile* finder = ZelFindFile::FindFirst(folder * u"*.*", 0);
    // An empty name marks the end of the listing.
    for (; !finder->GetName().IsEmpty(); finder->FindNext()) {
        const ZelString& name = finder->GetName();
        ZelString path = folder * name;
        // Files only: links, folders and what they hold stay.
        if (name.ToLower() == u"vekcatch.dat" || ZelOSUtil::GetPathType(path) != ZelOSUtil::kFile) continue;
        ZelOSUtil::DeleteFile(path);
    }
    finder->Release();
}

// Clears m_busy first, since it is a plain pointer to a stream released below. Init cannot revive
// the manager afterwards: m_cache is made only in the constructor.
void NetManager::Free() {
    m_busy = nullptr;
    // The fetch is cancelled and its transport closed before anything it
    // stores into goes.
    if (m_fetchStream) m_fetchStream->Destroy();
    m_fetchStream.Reset();
    m_fileStream.Reset();
    // The streams go before the cache they store into.
    for (ZelRef<HttpStream>& stream : m_httpStreams) stream->Destroy();
    m_httpStreams.clear();
    m_cache.Reset();
    m_queue.Clear();
}

int32_t NetManager::NetworkType(const ZelString& url) {
    return url.GetLength() >= 4 && url.Left(4).ToLower() == u"http" ? NetRequest::kHttp : NetRequest::kPrivate;
}

// Leaves type at its default, kFile; each caller sets the type that fits before queueing.
NetRequest NetManager::MakeRequest(StreamListener* listener, const ZelString& url, const ZelString& path,
                                   int32_t priority, int32_t flags) {
    NetRequest r;
    r.listener = listener;
    r.url = url;
    r.path = path;
    r.priority = priority;
    r.flags = flags;
    return r;
}

// Checks only the queue: a listener whose request has already been started may queue another. Null
// counts as a listener like any other, so a second request without a listener is refused while the
// first is still queued.
int32_t NetManager::Enqueue(const NetRequest& request) {
    if (m_queue.FindByListener(request.listener)) return -1;
    m_queue.Insert(request);
    return 0;
}

int32_t NetManager::Request(StreamListener* listener, const ZelString& url, int32_t priority, int32_t flags) {
    if (url.IsEmpty()) return -1;
    NetRequest r = MakeRequest(listener, url, ZelString(), priority, flags);
    // Tick starts no transfer for a kWaitOnly request; it can be served only by DeliverToWaiting,
    // from another request's transfer of the same URL.
    if (flags & REQ_WAIT_ONLY) {
        r.type = NetRequest::kWaitOnly;
        r.flags |= REQ_NO_CACHE;
    } else {
        r.type = NetworkType(url);
    }
    return Enqueue(r);
}

int32_t NetManager::Download(StreamListener* listener, const ZelString& url, const ZelString& file,
                             int32_t priority, int32_t flags) {
    if (url.IsEmpty()) return -1;
    NetRequest r = MakeRequest(listener, url, file, priority, flags);
    // With REQ_USE_CACHE the target is opened just to learn whether it exists. If it does, the
    // request becomes a plain file open and nothing is transferred, whatever the file's age or
    // content.
    ZelStream* existing = (flags & REQ_USE_CACHE) ? ZelStream::Create(file, ZelStream::kRead) : nullptr;
    if (existing) {
        existing->Close();
        existing->Release();
        r.type = NetRequest::kFile;
    } else {
        r.flags |= REQ_DOWNLOAD;
        r.type = NetworkType(url);
    }
    return Enqueue(r);
}

int32_t NetManager::OpenFile(StreamListener* listener, const ZelString& path, int32_t priority, int32_t flags) {
    NetRequest r = MakeRequest(listener, ZelString(), path, priority, flags);
    r.type = NetRequest::kFile;
    return Enqueue(r);
}

// Reaches queued requests only. Once Tick has started a request its node is gone and this returns
// -1; the transfer is then stopped through the stream's own Abort.
int32_t NetManager::Cancel(StreamListener* listener) {
    RequestQueue::Node* node = m_queue.FindByListener(listener);
    if (!node) return -1;
    m_queue.Remove(node);
    return 0;
}

int32_t NetManager::OpenTempCache(const ZelString& folder, int32_t limit) {
    m_cache->OpenTempCache(folder, limit);
    return 0;
}

int32_t NetManager::CloseTempCache() {
    m_cache->CloseTempCache();
    return 0;
}

bool NetManager::ReapHttpStream() {
    for (size_t i = 0; i < m_httpStreams.size(); ++i) {
        // This reference keeps the stream alive through Destroy and the erase below.
        ZelRef<HttpStream> stream = m_httpStreams[i];
        if (!stream->Poll()) continue;
        stream->Destroy();
        // The stream is looked up again by identity rather than by i, so the erase stays right
        // even if the list changed in the meantime. Returning at once also avoids walking on
        // through a changed list.
        auto at = std::find_if(m_httpStreams.begin(), m_httpStreams.end(),
                               [&](const ZelRef<HttpStream>& s) { return s.Get() == stream.Get(); });
        if (at != m_httpStreams.end()) m_httpStreams.erase(at);
        return true;
    }
    return false;
}

bool NetManager::IsFetching(const ZelString& url) {
    ZelString fetched;
    // GetUrl's result is tested first, so a URL left in fetched by an earlier stream is not
    // compared again.
    for (ZelRef<HttpStream>& stream : m_httpStreams)
        if (stream->GetUrl(fetched) == 0 && fetched == url) return true;
    return false;
}

bool NetManager::TakeCachedCopy(NetRequest& request) {
    // A download's own copy is its target file, which Download looked for.
    if (!(request.flags & REQ_USE_CACHE) || (request.flags & REQ_DOWNLOAD)) return false;
    CacheEntry entry;
    if (!m_cache->Lookup(request.url, entry, CacheCatalog::kLookUpAndTouch)) return false;
    // The queued node itself is rewritten and keeps its place in the queue, so a later pass
    // handles it under kFile.
    request.path = entry.path;
    request.type = NetRequest::kFile;
    return true;
}

void NetManager::StartHttpStream(RequestQueue::Node* node) {
    // Off the queue before the stream can call its listener back.
    NetRequest request = node->request;
    // Remove deletes the node, so everything after this line works on the copy.
    m_queue.Remove(node);
    ZelRef<HttpStream> stream = ZelRef<HttpStream>::Adopt(HttpStream::Create(this));
    stream->AttachTransport(m_host);
    // Listed before Start, so that a callback made from inside Start already finds the transfer in
    // IsFetching and in the stream count.
    m_httpStreams.push_back(stream);
    // REQ_DOWNLOAD wins over REQ_NO_CACHE: flags 5 (4 + 1) select kDownload, 1 selects kPlain, 0
    // or 2 select kCached.
    int32_t mode = (request.flags & REQ_DOWNLOAD)   ? HttpStream::kDownload
                   : (request.flags & REQ_NO_CACHE) ? HttpStream::kPlain
                                                    : HttpStream::kCached;
    stream->Start(request.listener, request.url, request.path, mode);
}

// The size and date of the held copy go to Open as resume point and date; a copy of 1200 bytes
// gives resume 1200, no copy gives 0 and an empty date. A page's path becomes its cache file, a
// download keeps the caller's target, and OnFetchDone later saves to that path.
void NetManager::StartFetch(RequestQueue::Node* node) {
    m_busyRequest = node->request;
    PackedDateTime cachedDate;
    int32_t resume = 0;
    CacheEntry entry;
    bool download = (m_busyRequest.flags & REQ_DOWNLOAD) != 0;
    if (!download) {
        if (m_cache->Lookup(m_busyRequest.url, entry, CacheCatalog::kLookUpAndTouch)) {
            resume = entry.size;
            cachedDate = PackedDateTime(entry.date);
            m_busyRequest.path = entry.path;
        } else if (m_cache->GetFilePath(m_busyRequest.url, m_busyRequest.path) != 0) {
            m_busyRequest.path = ZelString();
        }
    } else if (m_cache->LookupDownload(m_busyRequest.url, entry)) {
        resume = entry.size;
        cachedDate = PackedDateTime(entry.date);
    }
    // Set before Open: if the stream finishes inside Open, OnStreamDone clears the slot, and
    // setting it afterwards would leave it occupied for good.
    m_busy = m_fetchStream.Get();
    // Off the queue before the stream can call its listener back.
    m_queue.Remove(node);
    m_fetchStream->Open(m_busyRequest.listener, m_busyRequest.url, m_busyRequest.path, &cachedDate, resume,
                        (m_busyRequest.flags & REQ_KEEP_PARTIAL) != 0, download);
}

int32_t NetManager::Tick() {
    // A listener may release its last hold on us from inside a callback.
    AddRef();
    // A pass that reaps a stream starts nothing.
    if (ReapHttpStream()) {
        Release();
        return 0;
    }
    int32_t fileOpens = 0;
    for (RequestQueue::Node* node = m_queue.First(); node; node = m_queue.Next()) {
        // Inside this switch, continue goes on to the next node, while break leaves the switch and
        // reaches the break below it, which ends the pass. HTTP requests that cannot start are
        // therefore passed over, but a private or file request that finds the slot taken holds
        // back everything behind it until a later pass.
        switch (node->request.type) {
            case NetRequest::kHttp:
                // A second request for a URL on its way waits for that transfer.
                if (int32_t(m_httpStreams.size()) >= kMaxHttpStreams || IsFetching(node->request.url)) continue;
                // A cached copy is opened as a file in a later pass.
                if (TakeCachedCopy(node->request)) continue;
                StartHttpStream(node);
                break;
            case NetRequest::kPrivate:
                if (!m_busy) StartFetch(node);
                break;
            case NetRequest::kFile:
                if (m_busy) break;
                m_busyRequest = node->request;
                // The slot is taken before Open for the same reason as in StartFetch. The loop
                // reaches a further file only if this one has freed the slot by then.
                m_busy = m_fileStream.Get();
                m_queue.Remove(node);
                m_fileStream->Open(m_busyRequest.listener, m_busyRequest.path, m_busyRequest.url);
                // With twelve queued files that each finish inside Open, nine are opened in this
                // pass and three are left for a later one.
                if (++fileOpens >= kMaxFileOpensPerPass) break;
                continue;
            default:
                m_queue.Remove(node);
                continue;
        }
        break;  // the pass ends here
    }
    // This may drop the last reference, so no member may be touched after it.
    Release();
    return 0;
}

int32_t NetManager::OnStreamDone(ResourceStream* stream) {
    // HTTP streams never occupy m_busy, so their reports change nothing here; ReapHttpStream
    // removes them.
    if (stream == m_busy) m_busy = nullptr;
    return 0;
}

int32_t NetManager::LookupDownload(const ZelString& url, CacheEntry& entry) {
    return m_cache->LookupDownload(url, entry);
}

int32_t NetManager::AddDownload(const ZelString& url, const PackedDateTime* date) {
    // Without a date the entry is recorded with an all-zero one.
    ZELDATETIME unpacked{};
    if (date) date->Unpack(&unpacked);
    m_cache->AddDownload(url, unpacked);
    return 0;
}

int32_t NetManager::RemoveDownload(const ZelString& url) {
    m_cache->RemoveDownload(url);
    return 0;
}

int32_t NetManager::InvalidateCache(const ZelString& url) {
    // Lookup needs an entry to fill; its content is not used here.
    CacheEntry scratch;
    m_cache->Lookup(url, scratch, CacheCatalog::kInvalidate);
    return 0;
}

// Each match is copied and taken off the queue before its listener is called, so the listener may
// queue a new request at once. Such a request is not served by this walk, even for the same URL. A
// download without a listener still gets its file written.
void NetManager::DeliverToWaiting(const ZelString& url, ResourceStream* stream) {
    for (RequestQueue::Node* node = m_queue.First(); node; node = m_queue.Next()) {
        if (node->request.url != url) continue;
        NetRequest request = node->request;
        m_queue.Remove(node);
        // A waiting download is done only once its target file is written.
        bool failed = (request.flags & REQ_DOWNLOAD) && stream->SaveToFile(request.path) != 0;
        if (!request.listener) continue;
        if (failed) {
            request.listener->OnStreamEvent(STREAM_ERROR, 0, 0);
            continue;
        }
        // An earlier listener or SaveToFile may have moved the read position, so each listener
        // starts from the beginning.
        stream->Seek(0, ZelStream::kSeekSet);
        request.listener->OnStreamOpen(stream, 0, 0);
        request.listener->OnStreamEvent(STREAM_COMPLETE, 0, 0);
    }
}

ChunkDecoder* NetManager::CreateDecoder() { return ChunkDecoder::Create(); }

int32_t NetManager::OnFetchDone(const PackedDateTime* date) {
    int32_t result = 0;
    const NetRequest& request = m_busyRequest;
    bool download = (request.flags & REQ_DOWNLOAD) != 0;
    // File requests skip the saving and go straight to the notification. A page with REQ_NO_CACHE
    // is not saved, but a download is, even with that flag.
    if (request.type == NetRequest::kPrivate && !(request.flags & REQ_WAIT_ONLY) &&
        (download || !(request.flags & REQ_NO_CACHE))) {
        // Recorded only once its file is written: an entry must not vouch
        // for an older file.
        if (m_fetchStream->SaveToFile(request.path) != 0) {
            // A page that cannot be written only misses its place in the cache, so it still counts
            // as success; for a download the file is the result itself.
            result = download ? -1 : 0;
        } else if (!download) {
            ZELDATETIME unpacked{};
            if (date) date->Unpack(&unpacked);
            m_cache->Add(request.url, unpacked);
        }
    }
    // Copied before the loop, so that all listeners are told the same requester even if one of
    // them causes m_busyRequest to be replaced.
    StreamListener* requester = m_busyRequest.listener;
    for (int32_t i = 0; i < m_doneListeners.GetCount(); ++i)
        static_cast<RequestDoneListener*>(m_doneListeners.GetAt(i))->OnRequestDone(requester);
    return result;
}
