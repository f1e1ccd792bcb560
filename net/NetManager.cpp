#include "net/NetManager.h"

#include "core/host/ZelEngine.h"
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
        m_serverAddress = ReadIniKey(config, u"LumoInfo\\IPStr") + u":" + ReadIniKey(config, u"LumoInfo\\Port");
        EmptyInstallFolder(saveFolder * u"Install");
    } else {
        m_serverAddress = u":";
    }

    m_busy = nullptr;
    m_fileStream = ZelRef<FileStream>::Adopt(FileStream::Create(this));
    m_queue.Clear();
    return 0;
}

void NetManager::EmptyInstallFolder(const ZelString& folder) {
    // A link would lead the deletes into another folder.
    if (ZelOSUtil::GetPathType(folder) != ZelOSUtil::kFolder) return;
    ZelFindFile* finder = ZelFindFile::FindFirst(folder * u"*.*", 0);
    for (; !finder->GetName().IsEmpty(); finder->FindNext()) {
        const ZelString& name = finder->GetName();
        ZelString path = folder * name;
        // Files only: links, folders and what they hold stay.
        if (name.ToLower() == u"vekcatch.dat" || ZelOSUtil::GetPathType(path) != ZelOSUtil::kFile) continue;
        ZelOSUtil::DeleteFile(path);
    }
    finder->Release();
}

void NetManager::Free() {
    m_busy = nullptr;
    m_fileStream.Reset();
    m_queue.Clear();
}

int32_t NetManager::NetworkType(const ZelString& url) {
    return url.GetLength() >= 4 && url.Left(4).ToLower() == u"http" ? NetRequest::kHttp : NetRequest::kPrivate;
}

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

int32_t NetManager::Enqueue(const NetRequest& request) {
    if (m_queue.FindByListener(request.listener)) return -1;
    m_queue.Insert(request);
    return 0;
}

int32_t NetManager::Request(StreamListener* listener, const ZelString& url, int32_t priority, int32_t flags) {
    if (url.IsEmpty()) return -1;
    NetRequest r = MakeRequest(listener, url, ZelString(), priority, flags);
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

int32_t NetManager::Cancel(StreamListener* listener) {
    RequestQueue::Node* node = m_queue.FindByListener(listener);
    if (!node) return -1;
    m_queue.Remove(node);
    return 0;
}

void NetManager::Refuse(RequestQueue::Node* node) {
    // Taken off the queue before the listener hears of it, so that it may
    // queue its next request (an error page) from inside the callback.
    StreamListener* listener = node->request.listener;
    m_queue.Remove(node);
    if (listener) listener->OnStreamEvent(STREAM_ERROR, 0, 0);
}

int32_t NetManager::Tick() {
    // A listener may release its last hold on us from inside a callback.
    AddRef();
    int32_t fileOpens = 0;
    for (RequestQueue::Node* node = m_queue.First(); node; node = m_queue.Next()) {
        switch (node->request.type) {
            case NetRequest::kHttp:
            case NetRequest::kPrivate:
                Refuse(node);
                continue;
            case NetRequest::kFile:
                if (m_busy) break;
                m_busyRequest = node->request;
                m_busy = m_fileStream.Get();
                m_queue.Remove(node);
                m_fileStream->Open(m_busyRequest.listener, m_busyRequest.path, m_busyRequest.url);
                if (++fileOpens >= kMaxFileOpensPerPass) break;
                continue;
            default:
                m_queue.Remove(node);
                continue;
        }
        break;  // the pass ends here
    }
    Release();
    return 0;
}

int32_t NetManager::OnStreamDone(ResourceStream* stream) {
    if (stream == m_busy) m_busy = nullptr;
    return 0;
}

int32_t NetManager::OnFetchDone(const PackedDateTime*) {
    StreamListener* requester = m_busyRequest.listener;
    for (int32_t i = 0; i < m_doneListeners.GetCount(); ++i)
        static_cast<RequestDoneListener*>(m_doneListeners.GetAt(i))->OnRequestDone(requester);
    return 0;
}
