/*
 * Lets clients use a local file through the stream interface, with all the work done inside one
 * call of Open. Open sets m_file, tells the listener and the manager, then closes the file, so
 * Read, Seek, Tell, RequestData and SaveToFile have data only while those calls run and answer 0
 * or -1 at other times. CloseFile is the common way back to the empty state, for a new Open as
 * well as for Abort, Free and the destructor.
 */
#include "net/FileStream.h"

#include "core/PackedDateTime.h"
#include "net/NetManager.h"
#include "net/StreamListener.h"
#include "zelcore/ZelOSUtil.h"

FileStream* FileStream::Create(NetManager* manager) { return new FileStream(manager); }

FileStream::~FileStream() { CloseFile(); }

void FileStream::Free() { CloseFile(); }

void FileStream::Releasei() { delete this; }

void FileStream::CloseFile() {
    if (m_file) {
        m_file->Close();
        m_file.Reset();
    }
    m_path.Clear();
    m_url.Clear();
    m_listener = nullptr;
    m_date = ZELDATETIME{};
}

int32_t FileStream::Close() { return 0; }
int32_t FileStream::Reserved() { return -1; }
int32_t FileStream::Write(const void*, int32_t, int32_t) { return -1; }

int32_t FileStream::Read(void* buffer, int32_t size, int32_t count) {
    return m_file ? m_file->Read(buffer, size, count) : 0;
}

int32_t FileStream::Seek(int32_t offset, int32_t origin) { return m_file ? m_file->Seek(offset, origin) : 0; }

int32_t FileStream::Tell() { return m_file ? m_file->Tell() : 0; }

int32_t FileStream::GetDateTime(ZELDATETIME* out) {
    if (!m_file) return -1;
    *out = m_date;
    return 0;
}

int32_t FileStream::GetUrl(ZelString& out) {
    if (!m_file) return -1;
    out = m_url;
    return 0;
}

int32_t FileStream::GetFilePath(ZelString& out) {
    if (!m_file) return -1;
    out = m_path;
    return 0;
}

int32_t FileStream::GetKind() { return 1; }
int32_t FileStream::GetLength() { return m_length; }
int32_t FileStream::GetTotalLength() { return m_length; }
int32_t FileStream::GetLoaded() { return m_length; }
int32_t FileStream::GetReceived() { return m_length; }

int32_t FileStream::RequestData(int32_t n, int32_t) {
    if (!m_file) return -1;
    // The sum is taken in 64 bits, so a large n cannot overflow it. In a 1000-byte file at
    // position 900, n = 100 gives STREAM_DATA and n = 101 gives STREAM_OUT_OF_RANGE.
    return int64_t(m_file->Tell()) + n > m_length ? STREAM_OUT_OF_RANGE : STREAM_DATA;
}

int32_t FileStream::Abort() {
    CloseFile();
    return 0;
}

int32_t FileStream::SaveToFile(const ZelString& target) {
    if (!m_file) return -1;
    ZelStream* out = ZelStream::Create(target, ZelStream::kCreate);
    if (!out) return -1;
    m_file->Seek(0, ZelStream::kSeekSet);
    char block[2048];
    int64_t copied = 0;
    int32_t n;
    do {
        n = m_file->Read(block, 1, sizeof block);
        // A short write leaves before copied grows, so the check against m_length fails. A
        // 5000-byte file goes over in blocks of 2048, 2048 and 904, and the short one ends the
        // loop.
        if (n > 0 && out->Write(block, 1, n) != n) break;
        copied += n;
    } while (n == int32_t(sizeof block));
    // The last data reaches the file at the close. A copy cut short (a full
    // disk, a file shortened meanwhile) is no saved file.
    bool saved = out->Close() == 0 && copied == m_length;
    out->Release();
    if (saved) return 0;
    ZelOSUtil::DeleteFile(target);
    return -1;
}

ChunkDecoder* FileStream::CreateDecoder() { return m_owner->CreateDecoder(); }

int32_t FileStream::Open(StreamListener* listener, const ZelString& path, const ZelString& url) {
    CloseFile();
    m_listener = listener;
    m_path = path;
    m_url = url;
    if (ZelOSUtil::GetPathDateTime(path, &m_date) != 0) m_date = ZELDATETIME{};

    // An empty path counts as a file that cannot be opened: the listener gets STREAM_ERROR without
    // an OnStreamOpen before it.
    m_file = ZelRef<ZelStream>::Adopt(path.IsEmpty() ? nullptr : ZelStream::Create(path, ZelStream::kRead));
    if (!m_file) {
        if (listener) listener->OnStreamEvent(STREAM_ERROR, 0, 0);
        m_owner->OnStreamDone(this);
        return 0;
    }
    m_file->Seek(0, ZelStream::kSeekEnd);
    m_length = m_file->Tell();
    m_file->Seek(0, ZelStream::kSeekSet);

    if (listener) listener->OnStreamOpen(this, 0, 0);
    // Packed before STREAM_COMPLETE goes out: an Abort in that call clears m_date, and the manager
    // is still given the date afterwards.
    PackedDateTime date(m_date);
    // The listener may have aborted from OnStreamOpen.
    if (m_file) {
        if (m_listener) m_listener->OnStreamEvent(STREAM_COMPLETE, 0, 0);
        m_owner->OnFetchDone(&date);
    }
    m_owner->OnStreamDone(this);
    // Still open during OnStreamDone, but already gone if the listener aborted.
    if (m_file) {
        m_file->Close();
        m_file.Reset();
    }
    return 0;
}
