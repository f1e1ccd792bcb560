/*
 * Runs one HTTP request from start to end and holds its body for the client to read.
 * AttachTransport comes first, then Start opens the request, and repeated Poll calls let the
 * transport report back through OnTransportEvent, which hands each event to its handler. Body
 * bytes pass through TakeBody into m_shared or m_buffer, and Read, Seek and SaveToFile work on the
 * first m_received bytes of whichever is in use. The request ends in Deliver or in Fail, unless
 * the client aborts it; once m_done is set, further events are ignored.
 */
#include "net/HttpStream.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/PackedDateTime.h"
#include "core/host/NetCodes.h"
#include "core/host/ServiceKeys.h"
#include "core/host/TransportEvent.h"
#include "core/host/ZelEngine.h"
#include "net/CacheCatalog.h"
#include "net/CacheStore.h"
#include "net/HttpDate.h"
#include "net/NetManager.h"
#include "net/StreamListener.h"
#include "zelcore/ZelOSUtil.h"
#include "zelcore/ZelStream.h"

namespace {

// Keeps a length inside int32_t: an announced 5,000,000,000 becomes 2,147,483,647 where a plain
// cast would wrap.
int32_t ClampLength(int64_t n) { return int32_t(std::clamp<int64_t>(n, 0, INT32_MAX)); }

}  // namespace

HttpStream* HttpStream::Create(NetManager* manager) { return new HttpStream(manager); }

void HttpStream::Free() { Destroy(); }

void HttpStream::Releasei() { delete this; }

int32_t HttpStream::AttachTransport(ZelEngine* host) {
    // The old transport is silenced before it is let go, since others may still hold it and it
    // would call back into this stream. Without a host no transport is set, and Start fails.
    Detach();
    m_transport.Reset();
    void* transport = host ? host->QueryObject(&SVC_HTTP_TRANSPORT) : nullptr;
    m_transport = ZelRef<HttpTransport>::Adopt(static_cast<HttpTransport*>(transport));
    return 0;
}

int32_t HttpStream::Start(StreamListener* listener, const ZelString& url, const ZelString& filePath, int32_t mode) {
    m_listener = listener;
    m_url = url;
    m_mode = mode;
    m_filePath = filePath;
    m_length = m_position = m_written = 0;
    // Cleared before OnStreamOpen, so that a RequestData made by the listener in that call stays
    // pending.
    m_wanted = INT32_MAX;
    m_cookie = 0;
    if (listener) listener->OnStreamOpen(this, 0, 0);
    m_restarted = false;
    // The listener may have aborted already.
    if (m_done) return 0;
    // The partial file has to be loaded before the request opens, because AddConditions takes the
    // resume offset and date from it.
    if (!m_transport || (mode == kDownload && PrepareResume() != 0)) {
        Fail(false);
        return -1;
    }
    m_transport->Open(this, url);
    return 0;
}

bool HttpStream::Poll() {
    if (m_transport && !m_done) {
        // The transport may be let go from inside its own callback.
        ZelRef<HttpTransport> transport = m_transport;
        transport->Poll();
    }
    return m_done;
}

void HttpStream::Destroy() {
    // Silenced first, so that nothing the abort sets off reaches the stream.
    Detach();
    Abort();
    // The body may be the transport's.
    DropBody();
    m_transport.Reset();
}

void HttpStream::Detach() {
    // Only ends the callbacks. The reference stays, because m_shared may still point into the
    // transport's memory.
    if (m_transport) m_transport->SetListener(nullptr);
}

// The meaning of data and size depends on the code: a string for the header events, a status
// number, or the body with its size so far. The client's answer goes back to the transport for a
// status left to it, for NET_ASK_POST, for NET_REDIRECT and for unknown codes; elsewhere it is
// dropped.
int32_t HttpStream::OnTransportEvent(int32_t code, intptr_t data, intptr_t size) {
    if (m_done) return 0;
    // A listener may have the manager let the stream go from inside a call.
    ZelRef<HttpStream> hold(this);
    const auto* bytes = reinterpret_cast<const uint8_t*>(data);
    switch (code) {
        case NET_BUILD_HEADERS:
            // The conditions go in before the client sees the text, so the client gets the header
            // lines with them included.
            if (auto* text = reinterpret_cast<ZelString*>(data)) AddConditions(*text);
            PassOn(code, data, size);
            return 0;
        case NET_RESPONSE_START:
            OnResponseStart(int32_t(data), size);
            return 0;
        case NET_RESPONSE_HEADERS:
            OnResponseHeaders(reinterpret_cast<const ZelString*>(data));
            PassOn(code, data, size);
            return 0;
        case NET_DATA:
            OnData(bytes, size);
            // OnData may have ended the stream, by a body too large or by a listener that aborted.
            if (!m_done) PassOn(code, data, size);
            return 0;
        case NET_COMPLETE:
            OnComplete(bytes, size);
            return 0;
        case NET_FAILED:
            Fail(false);
            return 0;
        case NET_CONNECTION_LOST:
            Fail(true);
            return 0;
        case NET_HTTP_STATUS:
            return OnStatus(int32_t(data));
        case NET_ASK_POST:
            // Comes with the next request after a redirect. If the mark stayed set,
            // OnResponseStart, OnData and OnComplete would skip the real body too.
            m_redirected = false;
            return PassOn(code, data, size);
        case NET_REDIRECT:
            m_redirected = true;
            return PassOn(code, data, size);
        case NET_STAGE_1:
        case NET_STAGE_2:
            PassOn(code, data, size);
            return 0;
        default:
            return PassOn(code, data, size);
    }
}

int32_t HttpStream::PassOn(int32_t code, intptr_t data, intptr_t size) {
    if (!m_listener) return 0;
    // Lives on the stack, so the listener may use the event only during the call.
    TransportEvent event;
    event.code = code;
    event.data = data;
    event.size = size;
    return m_listener->OnStreamEvent(STREAM_NET_EVENT, reinterpret_cast<intptr_t>(&event), 0);
}

void HttpStream::AddConditions(ZelString& text) {
    ZelString date;
    if (m_mode == kCached) {
        // The entry found here also names the file that ServeCachedFile opens on a 304. A size of
        // 0 stands for no copy, and the request then goes out without a condition.
        if (!m_owner->GetCache()->Lookup(m_url, m_entry, CacheCatalog::kLookUpAndTouch)) {
            m_entry.size = 0;
            m_entry.date = ZELDATETIME{};
        }
        if (m_entry.size == 0) return;
        FormatHttpDate(m_entry.date, date);
        text += u"\r\nIf-Modified-Since: ";
        text += date;
    } else if (m_mode == kDownload && !m_restarted && m_resumeSize != 0) {
        FormatHttpDate(m_entry.date, date);
        text += u"\r\nIf-Unmodified-Since: ";
        text += date;
        text += u"\r\nRange: bytes=";
        // With 5000 bytes on disk this gives "Range: bytes=5000-", everything from byte 5000 to
        // the end.
        text += ZelString(m_resumeSize, 1);
        text += u"-";
    }
}

int32_t HttpStream::OnStatus(int32_t status) {
    m_status = status;
    switch (status) {
        case 404:
            // Not put to the client. In a download OnResponseStart then refuses the response, as
            // its status is neither 200 nor 206.
            return 0;
        case 412:
            if (m_mode != kDownload || m_restarted) return 0;
            // The partial data is outdated: the transport asks again, from byte 0.
            if (RestartDownload() != 0) {
                Fail(true);
                return 0;
            }
            // RestartDownload has set m_restarted, so the repeated request carries no Range and a
            // second 412 does not come back here.
            return 3;
        case 416:
            if (m_mode == kDownload && !m_restarted) {
                // The partial file is the whole resource. The stream ends
                // here: nothing more of this exchange is heard.
                Detach();
                // A partial file of 5000 bytes for a resource of 5000 asks for "bytes=5000-",
                // which holds nothing, hence the 416. Setting the counts equal lets FinishDownload
                // rename the partial file.
                m_length = m_received = m_written = m_resumeSize;
                if (!FinishDownload()) {
                    Fail(true);
                    return 1;
                }
                Deliver();
                DropBody();
                m_done = true;
            } else if (m_mode == kDownload) {
                Fail(true);
            }
            return 1;
        default:
            return PassOn(NET_HTTP_STATUS, status, 0);
    }
}

void HttpStream::OnResponseStart(int32_t status, intptr_t announced) {
    // The response that announced a redirect: its body is not the resource.
    if (m_redirected) return;
    m_status = status;
    if (status == 304 && m_mode == kCached) {
        ServeCachedFile();
        return;
    }
    if (m_mode == kDownload) {
        // Taken before a restart below sets m_resumeSize to 0; base is read after it and is then 0
        // as well.
        bool resumed = !m_restarted && m_resumeSize > 0;
        if (status == 200 && resumed) {
            // The server sent the whole resource in place of the rest.
            if (RestartDownload() != 0) {
                Fail(true);
                return;
            }
        } else if (status != 200 && !(status == 206 && resumed)) {
            // An error page is no download; the partial file stays for later.
            Fail(true);
            return;
        }
    }
    int32_t base = m_mode == kDownload ? m_resumeSize : 0;
    // Cuts the buffer back to the resumed part, so that nothing of an earlier response stays
    // behind it.
    m_buffer.SetLength(base);
    m_shared = nullptr;
    m_received = base;
    m_copied = 0;
    // With 5000 bytes resumed and 3000 announced the length is 8000. A negative announcement
    // counts as 0.
    m_length = ClampLength(int64_t(base) + std::max<intptr_t>(announced, 0));
    // The announced length is only a hint: the buffer grows with what
    // arrives. Without a resumed part the transport's copy is the body.
    if (announced > 0 && base > 0) m_buffer.Reserve(int64_t(base) + std::min<intptr_t>(announced, kMaxReserve));
}

void HttpStream::OnResponseHeaders(const ZelString* block) {
    // Cleared for each header block, so a response without the header does not keep the date of
    // the one before.
    m_lastModified = ZELDATETIME{};
    if (!block) return;
    // The header's name counts only at the start of a line.
    static const char16_t kName[] = u"\r\nlast-modified:";
    int32_t at = block->ToLower().Find(kName);
    if (at < 0) return;
    // std::size counts the closing null of the literal, hence the - 1.
    int32_t start = at + int32_t(std::size(kName)) - 1;
    int32_t end = block->Find(u"\r\n", start);
    if (end < 0) return;
    while (start < end && *block->GetAt(start) == u' ') ++start;
    ParseHttpDate(block->Mid(start, end - start), &m_lastModified);
}

void HttpStream::OnData(const uint8_t* body, intptr_t size) {
    if (m_redirected) return;
    if (!TakeBody(body, size)) {
        Fail(true);
        return;
    }
    // The size given with each event is that of the response's body so far, not of the newest
    // piece; TakeBody and AppendToFile find out what is new.
    if (m_mode == kDownload) AppendToFile();
    CheckWanted();
}

void HttpStream::OnComplete(const uint8_t* body, intptr_t size) {
    if (m_redirected) {
        // The redirect's own response ends; the transport goes on with the
        // new address, and its next request clears the mark.
        if (m_listener) m_listener->OnStreamEvent(STREAM_COMPLETE, 0, 0);
        return;
    }
    if (!TakeBody(body, size)) {
        Fail(true);
        return;
    }
    // The true length replaces the announced one.
    m_length = m_received;
    if (m_mode == kDownload) {
        AppendToFile();
        if (!FinishDownload()) {
            Fail(true);
            return;
        }
    } else if (m_mode == kCached && m_status == 200) {
        // Only a 200 is kept, so an error page never takes the place of a cached copy.
        StoreInCache();
    }
    // Silenced but not released: the listeners called by Deliver may read the body from the
    // transport's memory, so DropBody has to wait until they are done.
    Detach();
    Deliver();
    DropBody();
    m_done = true;
}

void HttpStream::Fail(bool detach) {
    if (detach) Detach();
    // Dropped before the listener hears of it, so a Read from that call finds nothing. Abort comes
    // last because it forgets the listener.
    DropBody();
    if (m_listener) m_listener->OnStreamEvent(STREAM_ERROR, 0, 0);
    Abort();
}

bool HttpStream::TakeBody(const uint8_t* body, intptr_t size) {
    // An event without a body, or with less than was already taken, changes nothing and is no
    // failure.
    if (!body || size < m_copied) return true;
    int64_t base = m_mode == kDownload ? m_resumeSize : 0;
    int64_t end = base + size;
    if (end > kMaxBody) return false;
    // The transport keeps the body in place, so a response that is the whole
    // body needs no copy; after a resumed part only what came since the last
    // event is copied.
    if (base == 0) m_shared = body;
    else if (size > m_copied) m_buffer.WriteBytes(body + m_copied, int32_t(size - m_copied), false);
    // After a resume at 5000, events with sizes 1000 and 3000 copy bytes 0 to 999 and then 1000 to
    // 2999, and m_received goes to 6000 and then 8000.
    m_copied = int32_t(size);
    m_received = int32_t(end);
    m_length = std::max(m_length, m_received);
    return true;
}

int32_t HttpStream::PrepareResume() {
    if (m_owner->LookupDownload(m_url, m_entry) && m_entry.size <= kMaxBody &&
        ZelOSUtil::GetPathDateTime(m_entry.path, &m_entry.date) == 0) {
        if (ZelStream* file = ZelStream::Create(m_entry.path, ZelStream::kRead)) {
            LoadBody(file, m_entry.size);
            // Counts what was read, not what the entry claims: if the entry says 5000 and the file
            // holds 4000, the resume starts at 4000.
            m_received = m_written = m_resumeSize = m_buffer.GetLength();
            return 0;
        }
    }
    return RestartDownload();
}

int32_t HttpStream::RestartDownload() {
    m_entry = CacheEntry{};
    // The result is not needed, only the path: if it is still empty, there is no partial file to
    // make and the restart fails.
    m_owner->LookupDownload(m_url, m_entry);
    // AppendToFile only ever adds to the end, so a download from byte 0 has to begin with an empty
    // file.
    ZelStream* file = m_entry.path.IsEmpty() ? nullptr : ZelStream::Create(m_entry.path, ZelStream::kCreate);
    if (!file) return -1;
    file->Close();
    file->Release();
    m_buffer.Reset();
    m_shared = nullptr;
    m_received = m_written = m_resumeSize = m_copied = 0;
    m_restarted = true;
    return 0;
}

void HttpStream::AppendToFile() {
    if (m_written >= m_received) return;
    ZelStream* file = ZelStream::Create(m_entry.path, ZelStream::kAppend);
    if (!file) return;
    // Only the part not yet on disk is written: with 5000 written and 8000 received, 3000 bytes
    // from offset 5000.
    int32_t n = m_received - m_written;
    bool whole = file->Write(Body() + m_written, 1, n) == n;
    // Close stands first in the test so that it runs after a failed write too.
    whole = file->Close() == 0 && whole;
    file->Release();
    if (!whole) return;  // tried again with the next bytes
    m_written = m_received;
    // The date of the partial data is what a resume asks about.
    ZelOSUtil::SetPathDateTime(m_entry.path, &m_lastModified);
    PackedDateTime date(m_lastModified);
    m_owner->AddDownload(m_url, &date);
}

void HttpStream::StoreInCache() {
    CacheStore* cache = m_owner->GetCache();
    ZelString path;
    // The file is written before the catalog hears of it, so no entry is added for a copy that
    // failed. The client gets the body either way.
    if (cache->GetFilePath(m_url, path) != 0 || SaveToFile(path) != 0) return;
    cache->Add(m_url, m_lastModified);
}

void HttpStream::ServeCachedFile() {
    // The size comes from the file itself, which may differ from the one in the entry.
    int32_t size = m_entry.size > 0 ? ZelOSUtil::GetFileSize(m_entry.path) : -1;
    ZelStream* file = size >= 0 && size <= kMaxBody ? ZelStream::Create(m_entry.path, ZelStream::kRead) : nullptr;
    if (file) {
        LoadBody(file, size);
        m_length = m_received = m_buffer.GetLength();
    }
    Deliver();
    // A 304 brings no body, so the exchange ends here; Abort also marks the stream done and tells
    // the manager.
    Abort();
}

void HttpStream::LoadBody(ZelStream* file, int32_t size) {
    m_buffer.Reset();
    m_shared = nullptr;
    m_buffer.Reserve(size);
    // Reads straight into the reserved room. The length is set afterwards to what arrived, so a
    // shorter file gives a shorter body.
    int32_t n = size > 0 ? file->Read(m_buffer.GetData(), 1, size) : 0;
    file->Close();
    file->Release();
    m_buffer.SetLength(n);
}

bool HttpStream::FinishDownload() {
    // A partial file that holds the whole body becomes the target; otherwise
    // the body is written out, and a failure keeps the partial file.
    bool moved = m_written == m_received && ZelOSUtil::RenameFile(m_entry.path, m_filePath) == 0;
    if (!moved && SaveToFile(m_filePath) != 0) return false;
    // The record goes only once the target file is there; after a failure a later request can
    // still resume from it.
    m_owner->RemoveDownload(m_url);
    return true;
}

void HttpStream::Deliver() {
    // A pending data request is answered before completion is reported. The listener may abort in
    // that call, so m_listener is tested again.
    CheckWanted();
    if (m_listener) m_listener->OnStreamEvent(STREAM_COMPLETE, 0, 0);
    m_owner->DeliverToWaiting(m_url, this);
}

void HttpStream::CheckWanted() {
    // INT32_MAX works as "none" because m_received stays at or below kMaxBody.
    if (m_received < m_wanted) return;
    // Cleared before the call, because the listener may ask for more from inside it and set a new
    // mark.
    m_wanted = INT32_MAX;
    if (m_listener) m_listener->OnStreamEvent(STREAM_DATA, m_cookie, 0);
}

void HttpStream::DropBody() {
    m_buffer.FreeData();
    m_shared = nullptr;
    m_received = m_length = m_position = m_written = m_copied = 0;
    m_wanted = INT32_MAX;
    m_cookie = 0;
}

int32_t HttpStream::Close() { return 0; }
int32_t HttpStream::Reserved() { return 0; }
int32_t HttpStream::Write(const void*, int32_t, int32_t) { return 0; }

int32_t HttpStream::Read(void* buffer, int32_t size, int32_t count) {
    if (size <= 0 || count <= 0) return 0;
    // Whole items are counted, but the bytes of a cut one are copied too: with size 4, count 10
    // and 30 bytes left, 30 bytes are copied and the answer is 7.
    int64_t n = std::min<int64_t>(int64_t(size) * count, m_received - m_position);
    if (n <= 0) return 0;
    memcpy(buffer, Body() + m_position, size_t(n));
    m_position += int32_t(n);
    return int32_t(n / size);
}

int32_t HttpStream::Seek(int32_t offset, int32_t origin) {
    int64_t from = origin == ZelStream::kSeekCur ? m_position : origin == ZelStream::kSeekEnd ? m_received : 0;
    // With 100 bytes received, -10 from the end gives 90 and +50 from the end stays at 100.
    m_position = int32_t(std::clamp<int64_t>(from + offset, 0, m_received));
    return 0;
}

int32_t HttpStream::Tell() { return m_position; }

int32_t HttpStream::GetDateTime(ZELDATETIME* out) {
    *out = m_lastModified;
    return 0;
}

int32_t HttpStream::GetUrl(ZelString& out) {
    out = m_url;
    return 0;
}

int32_t HttpStream::GetFilePath(ZelString& out) {
    out = m_filePath;
    return 0;
}

int32_t HttpStream::GetKind() { return 2; }
int32_t HttpStream::GetLength() { return m_length; }
int32_t HttpStream::GetLoaded() { return m_received; }
int32_t HttpStream::GetReceived() { return m_received; }

int32_t HttpStream::RequestData(int32_t n, int32_t cookie) {
    int64_t mark = int64_t(m_position) + n;
    if (m_received >= mark) return STREAM_DATA;
    // At position 1000 with 1200 bytes received, n = 500 sets the mark to 1500. The answer is 0,
    // and CheckWanted sends STREAM_DATA with the cookie once 1500 bytes are in. There is one mark,
    // so a new request replaces the one before.
    m_wanted = int32_t(std::min<int64_t>(mark, INT32_MAX));
    m_cookie = cookie;
    return 0;
}

int32_t HttpStream::Abort() {
    m_listener = nullptr;
    if (m_done) return 0;
    // Set before the calls below, so that events they set off are ignored and an Abort from inside
    // them returns at once.
    m_done = true;
    if (m_transport) m_transport->Abort();
    m_owner->OnStreamDone(this);
    return 0;
}

// Copies from byte 0 whatever the read position is, and leaves that position alone.
int32_t HttpStream::SaveToFile(const ZelString& path) { return WriteNewFile(path, Body(), m_received); }

ChunkDecoder* HttpStream::CreateDecoder() { return m_owner->CreateDecoder(); }
