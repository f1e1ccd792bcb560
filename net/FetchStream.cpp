/*
 * Runs one request at a time from Open to OnStreamDone, joining a transport, a fetch session and
 * the client's listener. The session calls back with the resource's size, asks for the held bytes
 * and reports appended parts; from there waiting clients are told, partial data is saved and the
 * finished resource goes to the manager. Read and Seek work on the session's buffer, so they do
 * nothing once the session is let go. Client calls can abort the request from inside, hence the
 * held references and repeated checks of m_state.
 */
#include "net/FetchStream.h"

#include <algorithm>
#include <cstring>

#include "core/host/ServiceKeys.h"
#include "core/host/ZelEngine.h"
#include "net/NetManager.h"
#include "net/StreamListener.h"
#include "zelcore/ZelOSUtil.h"
#include "zelcore/ZelStream.h"

namespace {

// A port of 1 to 65535 digits' worth; false otherwise.
bool IsPort(const ZelString& text) {
    int32_t n = text.GetLength();
    if (n < 1 || n > 5) return false;
    int32_t value = 0;
    for (int32_t i = 0; i < n; ++i) {
        char16_t c = *text.GetAt(i);
        if (c < u'0' || c > u'9') return false;
        value = value * 10 + (c - u'0');
    }
    return value >= 1 && value <= 65535;
}

// A host name or address: letters, digits, ".", "-" and "_".
bool IsHost(const ZelString& text) {
    if (text.IsEmpty()) return false;
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        char16_t c = *text.GetAt(i);
        bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' ||
                  c == u'-' || c == u'_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

FetchStream* FetchStream::Create(NetManager* manager) { return new FetchStream(manager); }

void FetchStream::Free() { Destroy(); }

void FetchStream::Releasei() { delete this; }

void FetchStream::Setup(ZelEngine* host, const ZelString& server) {
    Reset();
    m_host = host;
    m_server = server;
    m_state = kIdle;
}

// Detaching comes before Close, so whatever the session would still report while the transport
// closes finds no listener.
void FetchStream::LetGo(bool cancel) {
    // Nothing the session or the transport still does reaches a request.
    if (m_session && cancel) m_session->Cancel();
    if (m_session) m_session->Detach();
    if (m_transport) m_transport->Close();
    m_transport.Reset();
    m_session.Reset();
    m_sessionId = 0;
}

void FetchStream::Reset() {
    LetGo(true);
    m_listener = nullptr;
    m_state = kReset;
    m_cachedDate = m_resourceDate = PackedDateTime();
    m_resume = m_total = m_saved = 0;
    m_keepPartial = m_download = m_hasPartial = false;
    m_wanted = INT32_MAX;
}

void FetchStream::Destroy() {
    Abort();
    Reset();
}

bool FetchStream::ChooseServer(const ZelString& url, const ZelString& configured, ZelString& server,
                               ZelString& path) {
    server = configured;
    path = url;
    if (url.GetLength() < 7 || url.Left(7).ToLower() != u"lumo://") return true;
    ZelString rest = url.Mid(7, url.GetLength() - 7);
    int32_t slash = rest.Find(u"/");
    if (slash < 0) return true;
    ZelString authority = rest.Left(slash);
    path = rest.Mid(slash + 1, rest.GetLength() - slash - 1);
    int32_t colon = authority.Find(u":");
    ZelString host = colon < 0 ? authority : authority.Left(colon);
    ZelString port;
    if (colon >= 0) {
        port = authority.Mid(colon + 1, authority.GetLength() - colon - 1);
    } else {
        int32_t at = configured.ReverseFind(u":");
        if (at >= 0) port = configured.Mid(at + 1, configured.GetLength() - at - 1);
    }
    if (!IsHost(host) || !IsPort(port)) return false;
    server = host + u":" + port;
    return true;
}

int32_t FetchStream::Open(StreamListener* listener, const ZelString& url, const ZelString& dataFile,
                          const PackedDateTime* cachedDate, int32_t resume, bool keepPartial, bool download) {
    ZelRef<FetchStream> hold(this);
    m_url = url;
    m_dataFile = dataFile;
    ZelString server;
    bool named = ChooseServer(url, m_server, server, m_path);
    m_cachedDate = cachedDate ? *cachedDate : PackedDateTime();
    m_resume = std::max(resume, 0);
    m_keepPartial = keepPartial;
    m_download = download;
    m_hasPartial = false;
    m_resourceDate = PackedDateTime();
    m_total = m_saved = 0;
    m_wanted = INT32_MAX;
    m_listener = listener;
    // Set before OnStreamOpen, since Abort acts just in kWaiting or kReceiving; the check after
    // the call then sees an abort.
    m_state = kWaiting;
    if (listener) listener->OnStreamOpen(this, 0, 0);
    // The client may have aborted already.
    if (m_state != kWaiting) return 0;
    // An unusable server name takes the same way out as a host without the transport: m_transport
    // stays null and the listener gets STREAM_ERROR, while Open still returns 0.
    void* transport = named && m_host ? m_host->QueryObject(&SVC_MESSAGE_TRANSPORT) : nullptr;
    m_transport = ZelRef<MessageTransport>::Adopt(static_cast<MessageTransport*>(transport));
    if (!m_transport) {
        Fail(STREAM_ERROR);
        return 0;
    }
    m_sessionId = ++m_lastSessionId;
    m_session = ZelRef<FetchSession>::Adopt(FetchSession::Create(m_sessionId, this, this, &m_cachedDate, m_resume));
    m_session->SetPath(m_path);
    m_transport->SetListener(2, this);
    m_transport->Send(m_session.Get());
    m_transport->Connect(server);
    return 0;
}

void FetchStream::SetResourceInfo(const PackedDateTime& date, int32_t total) {
    m_resourceDate = date;
    m_total = total;
    // From here on a failure of the session is reported as STREAM_FAILED instead of STREAM_ERROR,
    // and no cached copy is served in its place.
    m_state = kReceiving;
}

bool FetchStream::PreparePartialFile(const PackedDateTime& date, bool resumed) {
    if (m_download) m_owner->LookupDownload(m_url, m_partialEntry);
    if (resumed && m_resume > 0) {
        // The bytes the client holds come from its copy, never from nowhere.
        const ZelString& copy = m_download ? m_partialEntry.path : m_dataFile;
        // The session already counts m_resume bytes as received, so a shorter copy would leave a
        // gap; false makes it end as damaged.
        if (LoadCopy(copy, m_resume) != m_resume) return false;
    }
    if (!m_keepPartial || !m_download || m_partialEntry.path.IsEmpty()) return true;
    if (resumed) {
        m_hasPartial = ZelOSUtil::GetFileSize(m_partialEntry.path) >= 0;
    } else {
        // A restart from byte 0 leaves nothing of the older partial data.
        ZelStream* file = ZelStream::Create(m_partialEntry.path, ZelStream::kCreate);
        m_hasPartial = file != nullptr;
        if (file) {
            file->Close();
            file->Release();
            m_owner->AddDownload(m_url, &date);
        }
    }
    m_saved = resumed ? m_resume : 0;
    return true;
}

int32_t FetchStream::LoadCopy(const ZelString& path, int32_t limit) {
    int32_t size = path.IsEmpty() ? -1 : ZelOSUtil::GetFileSize(path);
    if (size < 0 || size > FetchSession::kMaxTotal) return -1;
    int32_t n = limit < 0 ? size : std::min(size, limit);
    // Growing can replace the buffer, so GetBuffer is called afterwards. A short read is returned
    // as its count, not as -1, so a caller that needs an exact size must compare.
    if (!m_session->ReserveBuffer(n)) return -1;
    ZelStream* file = ZelStream::Create(path, ZelStream::kRead);
    if (!file) return -1;
    int32_t got = n > 0 ? file->Read(m_session->GetBuffer(), 1, n) : 0;
    file->Close();
    file->Release();
    return got;
}

void FetchStream::CheckWanted() {
    if (!m_session || m_session->GetReceived() < m_wanted) return;
    // Cleared before the call, so a RequestData made inside the client's handler sets a new mark
    // that is not wiped out. INT32_MAX is beyond what a session can hold.
    m_wanted = INT32_MAX;
    Tell(STREAM_DATA, m_cookie);
}

int32_t FetchStream::Tell(int32_t code, intptr_t value) {
    return m_listener ? m_listener->OnStreamEvent(code, value, 0) : 0;
}

void FetchStream::OnProgress(bool complete) {
    ZelRef<FetchStream> hold(this);
    ZelRef<NetManager> owner(m_owner);
    CheckWanted();
    if (m_state != kReceiving) return;  // aborted from the data event
    // The last part skips SavePartial because Complete hands the whole resource to the manager.
    // Before that, a save needs more than kSaveStep new bytes: with m_saved at 0, 40960 is not
    // enough and 40961 is.
    if (complete) {
        Complete();
    } else if (m_keepPartial && m_hasPartial && m_session->GetReceived() - m_saved > kSaveStep) {
        SavePartial();
    }
}

void FetchStream::SavePartial() {
    int32_t received = m_session->GetReceived();
    // The file's real size decides where to go on, not m_saved, so bytes left by a write that
    // failed halfway are not appended twice: with 50000 in the file and 91000 received, 41000 are
    // written from offset 50000.
    int32_t from = ZelOSUtil::GetFileSize(m_partialEntry.path);
    if (from < 0 || from > received) return;
    ZelStream* file = ZelStream::Create(m_partialEntry.path, ZelStream::kAppend);
    if (!file) return;  // tried again at the next step
    int32_t n = received - from;
    bool whole = n == 0 || file->Write(m_session->GetBuffer() + from, 1, n) == n;
    // Close stands first so that it runs even after a failed write, and its own failure counts
    // too.
    whole = file->Close() == 0 && whole;
    file->Release();
    if (!whole) return;
    m_owner->AddDownload(m_url, &m_resourceDate);
    m_saved = received;
}

void FetchStream::Complete() {
    m_state = kComplete;
    // The file is written before the client hears of it: a download whose
    // target cannot be written is no download, and its partial file stays.
    if (m_owner->OnFetchDone(&m_resourceDate) != 0) {
        Fail(STREAM_ERROR);
        return;
    }
    if (m_download) m_owner->RemoveDownload(m_url);
    // After ServeCachedFile has loaded a download this is the first check of the mark, so a
    // waiting client gets STREAM_DATA ahead of STREAM_COMPLETE.
    CheckWanted();
    Tell(STREAM_COMPLETE, 0);
    Finish();
}

void FetchStream::ServeCachedFile() {
    ZelRef<FetchStream> hold(this);
    ZelRef<NetManager> owner(m_owner);
    m_state = kComplete;
    if (m_download) {
        // The partial file is the whole resource.
        m_owner->LookupDownload(m_url, m_partialEntry);
        int32_t n = LoadCopy(m_partialEntry.path, m_resume);
        if (n != m_resume) {
            Fail(STREAM_ERROR);
            return;
        }
        m_session->SetContents(n);
        m_total = n;
        m_resourceDate = m_cachedDate;
        Complete();
        return;
    }
    // A page takes its whole file whatever m_resume says. The 1 sent with STREAM_COMPLETE below
    // marks this case, and here alone the client's answer counts.
    int32_t n = LoadCopy(m_dataFile, -1);
    if (n < 0) {
        Fail(STREAM_ERROR);
        return;
    }
    m_session->SetContents(n);
    m_total = n;
    CheckWanted();
    // A client that rejects the copy has it dropped from the cache, and
    // nothing stores it back.
    if (Tell(STREAM_COMPLETE, 1) != 0)
        m_owner->InvalidateCache(m_url);
    else
        m_owner->OnFetchDone(&m_cachedDate);
    Finish();
}

bool FetchStream::ServeCopyAfterFailure() {
    // A date of 0 means no copy was offered. Finish is left to the caller, since after
    // SESSION_ENDED OnFetchDone has to come first, while the session still holds the data.
    if (m_download || m_cachedDate.date == 0) return false;
    int32_t n = LoadCopy(m_dataFile, m_resume);
    if (n < 0) return false;
    m_state = kComplete;
    m_session->SetContents(n);
    m_total = n;
    CheckWanted();
    Tell(STREAM_COMPLETE, 0);
    return true;
}

int32_t FetchStream::OnSessionEvent(int32_t sessionId, int32_t code, int32_t detail) {
    // Events of an earlier session never reach the current request.
    if (!m_session || sessionId != m_sessionId) return 0;
    ZelRef<FetchStream> hold(this);
    ZelRef<NetManager> owner(m_owner);
    switch (code) {
        case SESSION_ENDED:
            // In kReceiving the data broke off; in kWaiting no reply was accepted yet; in other
            // states the outcome is already settled and the event is dropped.
            if (m_state == kReceiving) {
                Fail(STREAM_FAILED);
            } else if (m_state == kWaiting) {
                if (ServeCopyAfterFailure()) {
                    m_owner->OnFetchDone(&m_cachedDate);
                    Finish();
                } else {
                    Fail(STREAM_ERROR);
                }
            }
            return 0;
        case SESSION_ERROR:
            if (detail == SESSION_ERR_REFUSED && m_state == kWaiting && ServeCopyAfterFailure())
                Finish();
            else
                Fail(m_state == kReceiving ? STREAM_FAILED : STREAM_ERROR);
            return 0;
        case SESSION_CANCELLED:
            if (m_state == kAborting) return 0;
            Fail(m_state == kReceiving ? STREAM_FAILED : STREAM_ERROR);
            return 0;
        default:
            return 0;
    }
}

void FetchStream::Fail(int32_t code) {
    // Leaving kWaiting or kReceiving first makes an Abort from the client's handler return -1, so
    // the request ends once.
    m_state = kFailed;
    Tell(code, 0);
    Finish();
}

void FetchStream::Finish() {
    if (m_state == kAborting || m_state == kIdle) return;
    // Session, listener and state are cleared before OnStreamDone, so the manager finds the stream
    // ready for another Open.
    LetGo(false);
    m_listener = nullptr;
    m_state = kIdle;
    m_owner->OnStreamDone(this);
}

int32_t FetchStream::Abort() {
    if (m_state != kReceiving && m_state != kWaiting) return -1;
    // While LetGo runs, this state makes Finish and SESSION_CANCELLED do nothing, so OnStreamDone
    // is called once, below.
    m_state = kAborting;
    m_listener = nullptr;
    LetGo(true);
    m_state = kIdle;
    m_owner->OnStreamDone(this);
    return 0;
}

int32_t FetchStream::SaveToFile(const ZelString& path) {
    if (m_state != kComplete || !m_session || path.IsEmpty()) return -1;
    return WriteNewFile(path, m_session->GetBuffer(), m_session->GetReceived());
}

int32_t FetchStream::Close() { return 0; }
int32_t FetchStream::Reserved() { return 0; }
int32_t FetchStream::Write(const void*, int32_t, int32_t) { return 0; }

int32_t FetchStream::Read(void* buffer, int32_t size, int32_t count) {
    if (!m_session || size <= 0 || count <= 0) return 0;
    int32_t& position = m_session->Position();
    int64_t n = int64_t(size) * count;
    int64_t left = int64_t(m_session->GetReceived()) - position;
    // Short of the whole resource, only a full read is served.
    if (left < n && m_session->GetReceived() < m_session->GetTotal()) return 0;
    // At the end of the resource an incomplete item is copied but not counted: with 10 bytes left,
    // reading 5 items of 4 copies 10 bytes, moves on by 10 and returns 2.
    n = std::min(n, left);
    if (n <= 0) return 0;
    memcpy(buffer, m_session->GetBuffer() + position, size_t(n));
    position += int32_t(n);
    return int32_t(n / size);
}

int32_t FetchStream::Seek(int32_t offset, int32_t origin) {
    if (!m_session) return 0;
    int64_t from = origin == ZelStream::kSeekCur ? m_session->Position() : 0;
    // kSeekEnd counts backwards from the total: offset 100 of 1000 means 900, which the clamp
    // lowers to 600 if that is all that has arrived.
    int64_t at = origin == ZelStream::kSeekEnd ? int64_t(m_session->GetTotal()) - offset : from + offset;
    m_session->Position() = int32_t(std::clamp<int64_t>(at, 0, m_session->GetReceived()));
    return 0;
}

int32_t FetchStream::Tell() { return m_session ? m_session->Position() : 0; }

int32_t FetchStream::GetDateTime(ZELDATETIME* out) {
    ZELDATETIME unpacked{};
    m_resourceDate.Unpack(&unpacked);
    // The weekday is kept from the caller's value, so out must be initialised on entry.
    unpacked.weekday = out->weekday;
    *out = unpacked;
    return 0;
}

int32_t FetchStream::GetUrl(ZelString& out) {
    out = m_url;
    return 0;
}

int32_t FetchStream::GetFilePath(ZelString& out) {
    out = m_dataFile;
    return 0;
}

int32_t FetchStream::GetKind() { return 2; }
int32_t FetchStream::GetLength() { return m_total; }
int32_t FetchStream::GetTotalLength() { return m_total; }
int32_t FetchStream::GetLoaded() { return m_session ? m_session->GetReceived() : 0; }
int32_t FetchStream::GetReceived() { return GetLoaded(); }

int32_t FetchStream::RequestData(int32_t n, int32_t cookie) {
    if (!m_session) return 0;
    // With position 100 and n 50 the mark is 150; at 120 received the call returns 0, and
    // CheckWanted later sends STREAM_DATA with the cookie. One wait is kept, so a newer one
    // replaces it. While m_total is 0 the size is not known and nothing is out of range.
    int64_t mark = int64_t(m_session->Position()) + n;
    if (m_total > 0 && mark > m_total) return STREAM_OUT_OF_RANGE;
    if (m_session->GetReceived() >= mark) return STREAM_DATA;
    m_wanted = int32_t(std::min<int64_t>(mark, INT32_MAX));
    m_cookie = cookie;
    return 0;
}

ChunkDecoder* FetchStream::CreateDecoder() { return m_owner->CreateDecoder(); }
